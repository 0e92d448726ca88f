// No registry outside Windows.
#include "platform/Registry.h"

namespace platform {

std::vector<std::string> UserRegistrySubkeys(const std::string&) { return {}; }

bool UserRegistryKeyExists(const std::string&) { return false; }

std::optional<RegistryValue> UserRegistryValue(const std::string&, const std::string&) { return std::nullopt; }

}  // namespace platform
