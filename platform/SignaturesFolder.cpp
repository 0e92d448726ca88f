// The rules that find Outlook's Signatures folder from the Office settings, the same on every platform.
#include "platform/SignaturesFolder.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/Registry.h"

namespace platform {
namespace {

// The major number of a version key ("16.0"); none for any other key name.
std::optional<int> VersionNumber(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot == 0 || dot == std::string::npos || dot + 1 == name.size()) {
        return std::nullopt;
    }
    if (!std::all_of(name.begin(), name.end(),
                     [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); }) ||
        name.find('.', dot + 1) != std::string::npos) {
        return std::nullopt;
    }
    int number = 0;
    std::from_chars(name.data(), name.data() + dot, number);
    return number;
}

bool IsFullPath(const std::string& path) {
    return path.starts_with("\\\\") || (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                                        path[1] == ':' && (path[2] == '\\' || path[2] == '/'));
}

}  // namespace

std::vector<std::string> OfficeVersionsNewestFirst(const std::vector<std::string>& keyNames) {
    std::vector<std::string> versions;
    std::copy_if(keyNames.begin(), keyNames.end(), std::back_inserter(versions),
                 [](const std::string& name) { return VersionNumber(name).has_value(); });
    std::stable_sort(versions.begin(), versions.end(),
                     [](const std::string& a, const std::string& b) { return *VersionNumber(a) > *VersionNumber(b); });
    return versions;
}

std::string SignaturesFolderOf(const std::string& value, const std::string& appData) {
    if (IsFullPath(value)) {
        return value;
    }
    std::string folder = appData;
    if (!folder.empty() && folder.back() != '\\') {
        folder += '\\';
    }
    return folder + "Microsoft\\" + value;
}

std::string SignaturesFolderIn(const std::string& appData) {
    const std::string office = "Software\\Microsoft\\Office";
    for (const std::string& version : OfficeVersionsNewestFirst(UserRegistrySubkeys(office))) {
        const std::optional<RegistryValue> value =
            UserRegistryValue(office + "\\" + version + "\\Common\\General", "Signatures");
        if (value && value->kind == RegistryValue::Kind::kText && !value->text.empty()) {
            return SignaturesFolderOf(value->text, appData);
        }
    }
    return SignaturesFolderOf("Signatures", appData);
}

}  // namespace platform
