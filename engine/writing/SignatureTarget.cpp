// Reading a target key's value into the kind of signature it names.
#include "engine/writing/SignatureTarget.h"

#include <cctype>

#include "platform/AsciiCase.h"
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
        const std::string_view named = value.substr(kOutlookPrefix.size());
        const std::size_t cut = named.find_last_of("\\/");
        if (cut == std::string_view::npos) {
            target.outlookName = named;
        } else if (IsFullPath(named)) {
            // A name that a relative path leads to would put the files wherever the program happens to run.
            // A folder at the root keeps its separator: "C:" alone would be the drive's current folder.
            const bool atRoot = cut == 0 || (cut == 2 && named[1] == ':');
            target.path = named.substr(0, atRoot ? cut + 1 : cut);
            target.outlookName = named.substr(cut + 1);
        }
        return target;
    }
    target.kind = platform::EndsWithNoCase(value, ".htm") || platform::EndsWithNoCase(value, ".html")
                      ? TargetKind::kHtml
                      : TargetKind::kText;
    target.path = value;
    return target;
}

OutlookFiles OutlookFilesOf(const std::string& folder, const std::string& name, char separator) {
    const bool separated = !folder.empty() && IsSeparator(folder.back());
    const std::string stem = separated ? folder + name : folder + separator + name;
    return {stem + ".htm", stem + ".rtf", stem + ".txt", stem + "_files"};
}

std::string_view ChosenValue(std::string_view own, std::string_view general) { return own.empty() ? general : own; }

}  // namespace engine
