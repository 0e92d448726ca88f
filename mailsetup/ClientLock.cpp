// The signs that a client runs with its settings: Thunderbird's profile locks, Claws Mail's socket.
#include "mailsetup/ClientLock.h"

#include <filesystem>
#include <system_error>

#include "engine/model/Settings.h"
#include "mailsetup/Md5.h"
#include "platform/Environment.h"
#include "platform/LocalSocket.h"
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
