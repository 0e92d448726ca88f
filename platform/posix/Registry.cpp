// No registry outside Windows.
#include "platform/Registry.h"

namespace platform {

std::vector<std::string> UserRegistrySubkeys(const std::string&) { return {}; }

bool UserRegistryKeyExists(const std::string&) { return false; }

std::optional<RegistryValue> UserRegistryValue(const std::string&, const std::string&) { return std::nullopt; }

std::optional<RawRegistryValue> UserRegistryRawValue(const std::string&, const std::string&) { return std::nullopt; }

ErrorNumber SetUserRegistryValue(const std::string&, const std::string&, const RawRegistryValue&) {
    return kFileNotFound;
}

ErrorNumber RemoveUserRegistryValue(const std::string&, const std::string&) { return kFileNotFound; }

}  // namespace platform
