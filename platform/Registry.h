// The current user's part of the Windows registry; on other systems there is none, every key is absent and nothing
// can be written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ErrorNumber.h"

namespace platform {

struct RegistryValue {
    enum class Kind { kText, kBinary, kNumber };
    Kind kind = Kind::kText;
    std::string text;  // kText as UTF-8, environment variables put in where the value asks for it; kBinary: the bytes
    std::uint32_t number = 0;
};

// The names of the subkeys of key (a path under HKEY_CURRENT_USER, backslashes between its parts).
std::vector<std::string> UserRegistrySubkeys(const std::string& key);

// True when key is there.
bool UserRegistryKeyExists(const std::string& key);

// The value name of key; none where the key or the value is absent.
std::optional<RegistryValue> UserRegistryValue(const std::string& key, const std::string& name);

// A value exactly as the registry keeps it, for a change that is to be taken back byte for byte.
struct RawRegistryValue {
    std::uint32_t type = 0;  // the registry's own numbers: kRegistryText, kRegistryBinary, ...
    std::string bytes;
    bool operator==(const RawRegistryValue&) const = default;
};
constexpr std::uint32_t kRegistryText = 1;        // REG_SZ: UTF-16 with its closing zero
constexpr std::uint32_t kRegistryExpandText = 2;  // REG_EXPAND_SZ: the same, environment variables put in on reading
constexpr std::uint32_t kRegistryBinary = 3;      // REG_BINARY

// The value name of key as it is kept; none where the key or the value is absent.
std::optional<RawRegistryValue> UserRegistryRawValue(const std::string& key, const std::string& name);

// Gives the value name of an existing key; 0 or the Windows error.
ErrorNumber SetUserRegistryValue(const std::string& key, const std::string& name, const RawRegistryValue& value);

// Removes the value name of an existing key (0 where it is not there); 0 or the Windows error.
ErrorNumber RemoveUserRegistryValue(const std::string& key, const std::string& name);

}  // namespace platform
