// Registry values as a file in the form regedit takes in ("Windows Registry Editor Version 5.00"): the setup's
// dated copy of an account's values as they were, which --undo-setup reads and a user can import by hand.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace mailsetup {

struct KeptValue {
    std::string name;
    std::optional<platform::RawRegistryValue> value;  // none: the value was not there
    bool operator==(const KeptValue&) const = default;
};

// The file (UTF-16 little-endian behind its mark, as regedit writes) for values of key (a full path,
// HKEY_CURRENT_USER\...): each value as its type and bytes (hex:, or hex(N): for another type than binary), "=-" for
// one that was not there, which an import removes.
std::string RegistryFileText(const std::string& key, const std::vector<KeptValue>& values);

// The values of a file RegistryFileText wrote; nothing where file is not one.
std::optional<std::vector<KeptValue>> ReadRegistryFileText(std::string_view file);

}  // namespace mailsetup
