// Outlook's Signatures folder from the registry, whose name localized Office installs translate.
#include "platform/SignaturesFolder.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/win32/RegistryKey.h"
#include "platform/win32/WideText.h"

namespace platform {

std::optional<std::string> OutlookSignaturesFolder() {
    wchar_t appData[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) {
        return std::nullopt;
    }
    const std::string appDataFolder = Narrow(appData);
    const RegistryKey office(HKEY_CURRENT_USER, L"Software\\Microsoft\\Office");
    if (office.IsOpen()) {
        for (const std::string& version : OfficeVersionsNewestFirst(office.SubkeyNames())) {
            const RegistryKey general(office.Handle(), Widen(version) + L"\\Common\\General");
            if (!general.IsOpen()) {
                continue;
            }
            if (const std::wstring value = general.Text(L"Signatures"); !value.empty()) {
                return SignaturesFolderOf(Narrow(value), appDataFolder);
            }
        }
    }
    return SignaturesFolderOf("Signatures", appDataFolder);
}

}  // namespace platform
