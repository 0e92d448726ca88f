// What a target key of [Files] names: a text file, an HTML signature file, or one of Outlook's signatures, with
// the keys that choose its charset and its HTML template.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/forms/TextCharset.h"
#include "engine/model/Settings.h"

namespace engine {

// Sig3File and the ones after it, which only the newer targets brought.
constexpr int kFirstNewerTarget = 3;

enum class TargetKind {
    kText,
    kHtml,     // one HTML signature file
    kOutlook,  // Outlook's signature: NAME.htm, NAME.rtf and NAME.txt in one folder
};

struct TargetDescription {
    TargetKind kind = TargetKind::kText;
    // The file of a text or an HTML target; an Outlook target's folder, empty for Outlook's own Signatures folder.
    std::string path;
    // An Outlook target's signature name; empty where the value names none, which the check reports.
    std::string outlookName;
};

// The key of target number (1 to kTargetCount): "SigFile", "Sig2File" ... "Sig9File".
std::string TargetKey(int number);
// The keys that choose target number's charset and template: "SigNCharset" and "SigNTemplate".
std::string TargetCharsetKey(int number);
std::string TargetTemplateKey(int number);
// The keys that choose them for every target that has no key of its own.
constexpr std::string_view kAllTextCharsetKey = "SigCharset";
constexpr std::string_view kAllHtmlTemplateKey = "HtmlTemplate";

// What the value of target number's key names; none for an empty value, which is no target. SigFile and Sig2File
// are text files whatever their value ends in, as they have always been: only the newer keys choose a kind by
// their value.
std::optional<TargetDescription> TargetOf(int number, std::string_view value);

// A file name that makes a target an HTML signature file: one ending in ".htm" or ".html", in either case.
bool IsHtmlFileName(std::string_view path);

// The files of Outlook's signature name in folder: the HTML, rich-text and plain-text signature, and the folder
// Outlook keeps the HTML signature's images in.
struct OutlookFiles {
    std::string html;
    std::string rtf;
    std::string text;
    std::string images;
};
OutlookFiles OutlookFilesOf(const std::string& folder, const std::string& name, char separator);

// The value of the more particular of two keys where it is set, else the general one's.
std::string_view ChosenValue(std::string_view own, std::string_view general);

}  // namespace engine
