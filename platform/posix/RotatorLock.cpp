// The rotator's lock on POSIX systems: a lock file in the user's run-time folder that the running rotator holds
// locked (Qt's QLockFile takes flock() on it), so that a file left by a rotator that died counts for none.
#include "platform/RotatorLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Environment.h"
#include "platform/System.h"

namespace platform {

namespace {

std::string RunTimeFolder() {
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        if (std::string value = EnvironmentValue(name); !value.empty()) {
            return value;
        }
    }
    return "/tmp";
}

}  // namespace

std::string RotatorLockName(const std::string& folder) {
    std::string full = ResolvedPath(folder);
    while (full.size() > 1 && full.back() == '/') {
        full.pop_back();
    }
    return RunTimeFolder() + "/orvo95-rotator-" + FolderKey(full);
}

bool RotatorRuns(const std::string& folder) {
    const int lock = open((RotatorLockName(folder) + ".lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (lock < 0) {
        return false;
    }
    // A shared lock that is refused means the rotator's own is held; one that is granted goes with the close.
    const bool held = flock(lock, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(lock);
    return held;
}

}  // namespace platform
