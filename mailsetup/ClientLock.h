// Whether a client holds its settings open, so that the setup leaves them alone meanwhile.
#pragma once

#include <string>

namespace mailsetup {

// Thunderbird runs with the profile in folder, by the locks Thunderbird itself holds while it runs (a lock a crash
// left behind is none).
bool ThunderbirdProfileInUse(const std::string& folder);

// Claws Mail runs with the settings in rcFolder (~/.claws-mail): its socket, named by the MD5 of the folder's path
// in claws-mail/ of the user's runtime folder, takes a connection. The socket of a Claws Mail that was killed
// stays, and refuses one. Or a claws-mail process this user may read runs with rcFolder as its folder.
bool ClawsRunning(const std::string& rcFolder);

}  // namespace mailsetup
