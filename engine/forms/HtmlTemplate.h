// The user's own HTML signature as the frame of each drawn one: its {{header}} and {{entry}} markers replaced by
// the texts, wherever an editor's markup splits them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/forms/DrawnText.h"
#include "engine/forms/HtmlSignature.h"

namespace engine {

constexpr std::string_view kHeaderMarker = "{{header}}";
constexpr std::string_view kEntryMarker = "{{entry}}";

enum class TemplateProblem {
    kNone,
    kUnreadable,      // the file could not be read (found by the caller, which reads it)
    kTooLarge,        // larger than any signature (found by the caller)
    kNotText,         // it holds bytes no text has, or a charset whose ASCII letters are not ASCII bytes (UTF-16)
    kOtherCharset,    // it declares a charset whose letters would be read as Windows-1252's, wrongly
    kNoMarker,        // neither marker in its text
    kTooManyMarkers,  // more markers than kMostMarkers, which would make the signature grow without bound
};

// A signature shows its texts a few times at most; each marker more copies the entry once more.
constexpr std::size_t kMostMarkers = 100;

struct FilledTemplate {
    std::string html;  // empty unless problem is kNone
    TemplateProblem problem = TemplateProblem::kNone;
};

// What a template's filling puts at each place: its own bytes, or one of the drawn texts.
enum class TemplateText { kNone, kHeader, kEntry };

struct TemplatePart {
    std::string bytes;  // where text is kNone
    TemplateText text = TemplateText::kNone;
    HtmlTextForm form = HtmlTextForm::kMarkup;
    HtmlCharset charset = HtmlCharset::kAscii;  // the letters' bytes; ASCII: every other letter a reference
};

// A template's filling worked out before the texts are known, so that they can be written in pieces.
struct TemplatePlan {
    std::vector<TemplatePart> parts;
    TemplateProblem problem = TemplateProblem::kNone;  // no parts unless kNone
};

// The address a relative image address of a template is written as; null: as the template has it.
using ImageAddressing = std::function<std::string(std::string_view address)>;

// The plan of FillTemplate for templateHtml, each relative src attribute's value written as addressOf gives it;
// declareUtf8: each charset its <meta> elements declare named utf-8, for a reader that takes no charset from the
// document.
TemplatePlan PlanTemplate(std::string_view templateHtml, const ImageAddressing& addressOf, bool declareUtf8 = false);

// The template of plan filled with header and entry, both read in decoding, as FillTemplate fills it, written
// through out; false where reading a text failed.
bool WriteFilledTemplate(FormOutput& out, const TemplatePlan& plan, const DrawnText& header, const DrawnText& entry,
                         TextDecoding decoding);

// templateHtml with each marker in its text (as HTML tokenizes it: outside tags, comments and the content of
// <script> and <style>, even where tags split it) replaced by header or entry as HtmlText escapes them, as plain
// text inside <title> and <textarea>, as it stands (in the template's charset) inside <xmp> and <plaintext>. The texts
// come in plain ASCII with numeric character references, so they read the same in whatever charset the template
// declares (Word's windows-1252, UTF-8) or none. A relative src attribute gets imageBase in front (empty: where the
// written file lies beside the template's images).
FilledTemplate FillTemplate(std::string_view templateHtml, std::string_view header, std::string_view entry,
                            std::string_view imageBase);

// The relative addresses of templateHtml's src attributes, as HTML reads them (character references resolved, a
// URL's %20 and all kept): those that FillTemplate points at imageBase.
std::vector<std::string> RelativeImages(std::string_view templateHtml);

// text with every byte but letters, digits and - . _ ~ as its %XX, as a name within a URL's path.
std::string UrlEscaped(std::string_view text);

// A folder as the file URL that a relative address is resolved against ("C:\a b" gives "file:///C:/a%20b/").
std::string FolderUrl(std::string_view folder);

// The warning for a template that cannot serve: it names the setting and the file.
std::string TemplateWarning(TemplateProblem problem, std::string_view setting, std::string_view file);

}  // namespace engine
