// Outlook's Signatures folder from the registry, whose name localized Office installs translate.
#include "platform/SignaturesFolder.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {
namespace {

// One open registry key of the current user, closed when it goes.
class RegistryKey {
public:
    RegistryKey(HKEY parent, const std::wstring& path) {
        if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }

    bool IsOpen() const { return key_ != nullptr; }

    std::vector<std::string> SubkeyNames() const {
        std::vector<std::string> names;
        for (DWORD index = 0;; ++index) {
            wchar_t name[256];
            DWORD length = 256;
            if (RegEnumKeyExW(key_, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
                return names;
            }
            names.push_back(Narrow(std::wstring(name, length)));
        }
    }

    // A string value with its environment variables expanded; empty where there is none.
    std::wstring Text(const wchar_t* name) const {
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ)) {
            return {};
        }
        std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) !=
            ERROR_SUCCESS) {
            return {};
        }
        value.resize(wcsnlen(value.c_str(), value.size()));
        if (type == REG_SZ || value.empty()) {
            return value;
        }
        const DWORD expandedSize = ExpandEnvironmentStringsW(value.c_str(), nullptr, 0);
        std::wstring expanded(expandedSize, L'\0');
        ExpandEnvironmentStringsW(value.c_str(), expanded.data(), expandedSize);
        expanded.resize(wcsnlen(expanded.c_str(), expanded.size()));
        return expanded;
    }

    HKEY Handle() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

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
