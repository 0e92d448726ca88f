// The signs that a client runs with its settings: Thunderbird's profile lock, Claws Mail's socket.
#include "mailsetup/ClientLock.h"

#include <filesystem>
#include <system_error>

#include "engine/model/Settings.h"
#include "mailsetup/Md5.h"
#include "platform/Environment.h"
#include "platform/File.h"
#include "platform/LocalSocket.h"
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

bool ClawsRunning(const std::string& rcFolder) {
    // GLib's runtime folder, which is its cache folder where XDG_RUNTIME_DIR is not set.
    std::string runtime = platform::EnvironmentValue("XDG_RUNTIME_DIR");
    if (runtime.empty()) {
        runtime = platform::EnvironmentValue("XDG_CACHE_HOME");
    }
    if (runtime.empty()) {
        runtime = platform::PathInFolder(platform::EnvironmentValue("HOME"), ".cache");
    }
    const std::string sockets = platform::PathInFolder(runtime, "claws-mail");
    // Claws Mail hashes its folder as it spells it, $HOME and "/.claws-mail": a HOME that ends in "/" gives "//".
    const std::string spelt = platform::EnvironmentValue("HOME") + "/.claws-mail";
    for (const std::string& name : {rcFolder, spelt}) {
        if (platform::LocalSocketAnswers(platform::PathInFolder(sockets, Md5Hex(name)))) {
            return true;
        }
    }
    return false;
}

}  // namespace mailsetup
