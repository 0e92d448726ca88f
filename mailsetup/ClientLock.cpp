// Thunderbird's profile lock as Thunderbird itself takes it.
#include "mailsetup/ClientLock.h"

#include <filesystem>
#include <system_error>

#include "platform/PathParts.h"
#include "platform/System.h"

namespace mailsetup {

bool ThunderbirdProfileInUse(const std::string& folder) {
    // A running Thunderbird holds a record lock on .parentlock (Linux, macOS) or holds parent.lock shut (Windows);
    // either ends with its process, a crash as well.
    if (platform::LockedByAnotherProgram(platform::PathInFolder(folder, ".parentlock")) ||
        platform::LockedByAnotherProgram(platform::PathInFolder(folder, "parent.lock"))) {
        return true;
    }
    // The lock link, "ADDRESS:+PID", is made by a Thunderbird that holds .parentlock as well: without that lock
    // the link is one a crash left, and Thunderbird replaces it when it starts. A link without the "+" comes from a
    // Thunderbird that locks by the link alone.
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink(platform::PathInFolder(folder, "lock"), error);
    return !error && link.string().find(":+") == std::string::npos;
}

}  // namespace mailsetup
