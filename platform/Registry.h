// The current user's part of the Windows registry, read only; on other systems there is none, and every key is
// absent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct RegistryValue {
    enum class Kind { kText, kBinary, kNumber };
    Kind kind = Kind::kText;
    std::string text;  // kText as UTF-8; kBinary: the bytes as stored
    std::uint32_t number = 0;
};

// The names of the subkeys of key (a path under HKEY_CURRENT_USER, backslashes between its parts).
std::vector<std::string> UserRegistrySubkeys(const std::string& key);

// True when key is there.
bool UserRegistryKeyExists(const std::string& key);

// The value name of key; none where the key or the value is absent.
std::optional<RegistryValue> UserRegistryValue(const std::string& key, const std::string& name);

}  // namespace platform
