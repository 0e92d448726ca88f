// A target's HTML template as the writer and the check both judge it: one reading with one limit, one folder its
// images are found in, and the refusal of a target that would write over a template.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/forms/HtmlTemplate.h"
#include "engine/writing/TargetSettings.h"

namespace engine {

// Templates are signatures, not documents; a larger file is taken for a wrong one.
constexpr std::size_t kLargestTemplate = 4 * 1024 * 1024;

struct TemplateFile {
    std::string html;
    TemplateProblem problem = TemplateProblem::kNone;  // kUnreadable or kTooLarge; html empty then
    std::string folder;                                // the full folder its relative images are found in
};

// The template of target (which has one), read afresh.
TemplateFile ReadTemplate(const Target& target);

// folder (a path's folder part, empty for none) as a full path, relative ones taken from the current folder.
std::string FullFolder(const std::string& folder);

// The file that the relative image address names from folder: %20 and the like decoded, a query or fragment
// left out, the separators the system's own.
std::string ImageFileOf(const std::string& folder, std::string_view address);

// The template among those settings name (used by a target or not) that one of the files of target would replace,
// by whatever path (a link, another case on Windows, a .. in the path), or that the writer would take for a working
// file of one (the replacement it moves into place, the second name a set's previous file keeps); none where none.
std::optional<NamedTemplate> TemplateWrittenOver(const Target& target, const TargetSettings& settings);

// "SigNFile names the file of the template KEY=PATH" for target and the template its files would replace.
std::string TemplateWrittenOverStart(const Target& target, const NamedTemplate& named);

}  // namespace engine
