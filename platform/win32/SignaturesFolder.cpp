// Outlook's Signatures folder from the registry, whose name localized Office installs translate.
#include "platform/SignaturesFolder.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/Registry.h"
#include "platform/win32/WideText.h"

namespace platform {

std::optional<std::string> OutlookSignaturesFolder() {
    wchar_t appData[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) {
        return std::nullopt;
    }
    const std::string appDataFolder = Narrow(appData);
    const std::string office = "Software\\Microsoft\\Office";
    for (const std::string& version : OfficeVersionsNewestFirst(UserRegistrySubkeys(office))) {
        const std::optional<RegistryValue> value =
            UserRegistryValue(office + "\\" + version + "\\Common\\General", "Signatures");
        if (value && value->kind == RegistryValue::Kind::kText && !value->text.empty()) {
            return SignaturesFolderOf(value->text, appDataFolder);
        }
    }
    return SignaturesFolderOf("Signatures", appDataFolder);
}

}  // namespace platform
