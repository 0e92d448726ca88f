// Whether a client holds its settings open, so that the setup leaves them alone meanwhile.
#pragma once

#include <string>

namespace mailsetup {

// Thunderbird runs with the profile in folder: its "lock" link is there (Linux, macOS; gone when Thunderbird
// ends), or its "parent.lock" is there and cannot be opened (Windows, where Thunderbird holds it shut).
bool ThunderbirdProfileInUse(const std::string& folder);

// Claws Mail runs with the settings in rcFolder (~/.claws-mail): its socket, named by the MD5 of the folder's path
// in claws-mail/ of the user's runtime folder, takes a connection. The socket of a Claws Mail that was killed
// stays, and refuses one.
bool ClawsRunning(const std::string& rcFolder);

}  // namespace mailsetup
