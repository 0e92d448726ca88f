// The signs that a client runs with its settings: Thunderbird's profile locks, Claws Mail's socket.
#include "mailsetup/ClientLock.h"

#include <filesystem>
#include <system_error>

#include "engine/model/Settings.h"
#include "mailsetup/Md5.h"
#include "platform/Environment.h"
#include "platform/LocalSocket.h"
#include "platform/PathParts.h"
#include "platform/RunningPrograms.h"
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

namespace {

// The folder a running Claws Mail keeps its settings in: --alternate-config-dir's, from its working folder where
// relative, or $HOME/.claws-mail as its HOME spells it.
std::string ClawsFolderOf(const platform::StartedProcess& process) {
    for (std::size_t at = 1; at + 1 < process.arguments.size(); ++at) {
        if (process.arguments[at] == "--alternate-config-dir") {
            const std::string& folder = process.arguments[at + 1];
            return folder.rfind('/', 0) == 0 || process.workingFolder.empty()
                       ? folder
                       : platform::PathInFolder(process.workingFolder, folder);
        }
    }
    return process.home.empty() ? "" : process.home + "/.claws-mail";
}

}  // namespace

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
    // Claws Mail hashes its folder as it spells it: $HOME as its environment gives it and "/.claws-mail" (a HOME
    // that ends in "/" gives "//"), or --alternate-config-dir made canonical. Its HOME may be spelt otherwise than
    // this process's, with or without the "/" at its end.
    const std::string home = platform::EnvironmentValue("HOME");
    const std::string bare = home.substr(0, home.find_last_not_of('/') + 1);
    for (const std::string& name : {rcFolder, home + "/.claws-mail", bare + "/.claws-mail", bare + "//.claws-mail"}) {
        if (platform::LocalSocketAnswers(platform::PathInFolder(sockets, Md5Hex(name)))) {
            return true;
        }
    }
    // Any other spelling (a HOME of "//home/ann", a relative or linked --alternate-config-dir) is found by the
    // process itself: a Claws Mail whose folder is this one holds its settings.
    const std::string folder = platform::ResolvedPath(rcFolder);
    for (const platform::StartedProcess& process : platform::ProcessesNamed("claws-mail")) {
        const std::string its = ClawsFolderOf(process);
        if (!its.empty() && platform::ResolvedPath(its) == folder) {
            return true;
        }
    }
    return false;
}

}  // namespace mailsetup
