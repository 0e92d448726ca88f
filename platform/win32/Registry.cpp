// The current user's registry through the wide API, opened for reading only.
#include "platform/Registry.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {

namespace {

// Owns one open registry key; closed on every way out.
class OpenKey {
public:
    explicit OpenKey(const std::string& key) {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, Widen(key).c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey() {
        if (key_) {
            RegCloseKey(key_);
        }
    }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// The longest value the check reads; registry values are limited in practice far below it.
constexpr DWORD kMostValueBytes = 1u << 16;

}  // namespace

std::vector<std::string> UserRegistrySubkeys(const std::string& key) {
    std::vector<std::string> names;
    const OpenKey open(key);
    if (!open.Get()) {
        return names;
    }
    for (DWORD index = 0;; ++index) {
        // Key names are at most 255 characters.
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(open.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        names.push_back(Narrow(std::wstring(name, length)));
    }
    return names;
}

bool UserRegistryKeyExists(const std::string& key) { return OpenKey(key).Get() != nullptr; }

std::optional<RegistryValue> UserRegistryValue(const std::string& key, const std::string& name) {
    const OpenKey open(key);
    if (!open.Get()) {
        return std::nullopt;
    }
    const std::wstring wideName = Widen(name);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(open.Get(), wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        size > kMostValueBytes) {
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    if (RegQueryValueExW(open.Get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    bytes.resize(size);
    RegistryValue value;
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        value.kind = RegistryValue::Kind::kNumber;
        value.number = *reinterpret_cast<const DWORD*>(bytes.data());
    } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), size / sizeof(wchar_t));
        text.resize(wcsnlen(text.c_str(), text.size()));
        value.text = Narrow(text);
    } else {
        value.kind = RegistryValue::Kind::kBinary;
        value.text = bytes;
    }
    return value;
}

}  // namespace platform
