// The lock a rotator holds for its settings folder while it runs: one name per folder, the same for the rotator
// that takes it and for a check that only looks whether one is held.
#pragma once

#include <string>

namespace platform {

// The name of folder's lock: on Windows a mutex in the user's session, elsewhere the path of a lock file without
// its ending (".lock"), beside which the rotator's socket (".socket") goes.
std::string RotatorLockName(const std::string& folder);

// True when a running rotator holds folder's lock. Only looks: takes nothing that a rotator starting at the same
// time could miss.
bool RotatorRuns(const std::string& folder);

// The hex digits both lock names end in: the 64-bit FNV-1a hash of the folder's name, made one per folder by the
// caller (full, and on Windows in one letter case).
std::string FolderKey(const std::string& normalizedFolder);

}  // namespace platform
