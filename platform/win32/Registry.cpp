// The current user's registry through the wide API: keys opened for reading, or for setting a value of one.
#include "platform/Registry.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {

static_assert(kRegistryText == REG_SZ && kRegistryExpandText == REG_EXPAND_SZ && kRegistryBinary == REG_BINARY);

namespace {

// Owns one open registry key; closed on every way out.
class OpenKey {
public:
    explicit OpenKey(const std::string& key, REGSAM access = KEY_READ) {
        error_ = static_cast<ErrorNumber>(RegOpenKeyExW(HKEY_CURRENT_USER, Widen(key).c_str(), 0, access, &key_));
        if (error_ != ERROR_SUCCESS) {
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
    ErrorNumber Error() const { return error_; }

private:
    HKEY key_ = nullptr;
    ErrorNumber error_ = kNoError;
};

// A text with its environment variables put in, as the programs that write such values mean it.
std::wstring Expanded(const std::wstring& text) {
    if (text.empty()) {
        return text;
    }
    const DWORD size = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    std::wstring expanded(size, L'\0');
    ExpandEnvironmentStringsW(text.c_str(), expanded.data(), size);
    expanded.resize(wcsnlen(expanded.c_str(), expanded.size()));
    return expanded;
}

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

std::optional<RawRegistryValue> UserRegistryRawValue(const std::string& key, const std::string& name) {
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
    return RawRegistryValue{type, bytes};
}

std::optional<RegistryValue> UserRegistryValue(const std::string& key, const std::string& name) {
    const std::optional<RawRegistryValue> raw = UserRegistryRawValue(key, name);
    if (!raw) {
        return std::nullopt;
    }
    const std::string& bytes = raw->bytes;
    RegistryValue value;
    if (raw->type == REG_DWORD && bytes.size() == sizeof(DWORD)) {
        value.kind = RegistryValue::Kind::kNumber;
        value.number = *reinterpret_cast<const DWORD*>(bytes.data());
    } else if (raw->type == REG_SZ || raw->type == REG_EXPAND_SZ) {
        std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
        text.resize(wcsnlen(text.c_str(), text.size()));
        value.text = Narrow(raw->type == REG_EXPAND_SZ ? Expanded(text) : text);
    } else {
        value.kind = RegistryValue::Kind::kBinary;
        value.text = bytes;
    }
    return value;
}

ErrorNumber SetUserRegistryValue(const std::string& key, const std::string& name, const RawRegistryValue& value) {
    const OpenKey open(key, KEY_SET_VALUE);
    if (!open.Get()) {
        return open.Error();
    }
    return static_cast<ErrorNumber>(RegSetValueExW(open.Get(), Widen(name).c_str(), 0, value.type,
                                                   reinterpret_cast<const BYTE*>(value.bytes.data()),
                                                   static_cast<DWORD>(value.bytes.size())));
}

ErrorNumber RemoveUserRegistryValue(const std::string& key, const std::string& name) {
    const OpenKey open(key, KEY_SET_VALUE);
    if (!open.Get()) {
        return open.Error();
    }
    const LSTATUS status = RegDeleteValueW(open.Get(), Widen(name).c_str());
    return status == ERROR_FILE_NOT_FOUND ? kNoError : static_cast<ErrorNumber>(status);
}

}  // namespace platform
