// The part of the rotator's lock name that is the same on every system.
#include "platform/RotatorLock.h"

#include <cstdint>
#include <cstdio>

namespace platform {

std::string FolderKey(const std::string& normalizedFolder) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : normalizedFolder) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
    return key;
}

}  // namespace platform
