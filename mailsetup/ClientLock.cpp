// Thunderbird's profile lock as Thunderbird leaves it while it runs.
#include "mailsetup/ClientLock.h"

#include <filesystem>
#include <system_error>

#include "engine/model/Settings.h"
#include "platform/File.h"
#include "platform/PathParts.h"
#include "platform/System.h"

namespace mailsetup {

bool ThunderbirdProfileInUse(const std::string& folder) {
    std::error_code error;
    // The link points at the running Thunderbird's host and process, nothing that is there as a file.
    if (std::filesystem::is_symlink(platform::PathInFolder(folder, "lock"), error)) {
        return true;
    }
    const std::string parentLock = platform::PathInFolder(folder, "parent.lock");
    platform::ErrorNumber openError = platform::kNoError;
    return platform::FileExists(parentLock) && !platform::File::OpenForReading(parentLock, openError).IsOpen();
}

}  // namespace mailsetup
