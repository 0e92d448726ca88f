// Reading a target key's value into the kind of signature it names.
#include "engine/writing/SignatureTarget.h"

#include <cctype>

#include "platform/AsciiCase.h"
#include "platform/PathParts.h"
#include "platform/ProfileSyntax.h"

namespace engine {
namespace {

constexpr std::string_view kOutlookPrefix = "outlook:";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A path that names its folder from a root: a drive letter and a separator, a UNC or POSIX root.
bool IsFullPath(std::string_view path) {
    if (!path.empty() && IsSeparator(path[0])) {
        return true;
    }
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           IsSeparator(path[2]);
}

std::string NumberedKey(int number, std::string_view what) {
    return "Sig" + std::to_string(number) + std::string(what);
}

}  // namespace

std::string TargetKey(int number) { return number == 1 ? "SigFile" : NumberedKey(number, "File"); }
std::string TargetCharsetKey(int number) { return NumberedKey(number, "Charset"); }
std::string TargetTemplateKey(int number) { return NumberedKey(number, "Template"); }

std::optional<TargetDescription> TargetOf(int number, std::string_view value) {
    if (value.empty()) {
        return std::nullopt;
    }
    TargetDescription target;
    if (number <= 2) {
        target.path = value;
        return target;
    }
    if (platform::StartsWithNoCase(value, kOutlookPrefix)) {
        target.kind = TargetKind::kOutlook;
        const std::string named(value.substr(kOutlookPrefix.size()));
        std::string name = platform::WindowsFileNameOf(named);
        if (name.size() == named.size()) {
            target.outlookName = std::move(name);
        } else if (IsFullPath(named)) {
            // A name that a relative path leads to would put the files wherever the program happens to run.
            target.path = platform::WindowsFolderOf(named);
            target.outlookName = std::move(name);
        }
        return target;
    }
    target.kind = IsHtmlFileName(value) ? TargetKind::kHtml : TargetKind::kText;
    target.path = value;
    return target;
}

bool IsHtmlFileName(std::string_view path) {
    return platform::EndsWithNoCase(path, ".htm") || platform::EndsWithNoCase(path, ".html");
}

OutlookFiles OutlookFilesOf(const std::string& folder, const std::string& name, char separator) {
    const bool separated = !folder.empty() && IsSeparator(folder.back());
    const std::string stem = separated ? folder + name : folder + separator + name;
    return {stem + ".htm", stem + ".rtf", stem + ".txt", stem + "_files"};
}

std::string_view ChosenValue(std::string_view own, std::string_view general) { return own.empty() ? general : own; }

}  // namespace engine
