// Whether a client holds its settings open, so that the setup leaves them alone meanwhile.
#pragma once

#include <string>

namespace mailsetup {

// Thunderbird runs with the profile in folder, by the locks Thunderbird itself holds while it runs (a lock a crash
// left behind is none).
bool ThunderbirdProfileInUse(const std::string& folder);

}  // namespace mailsetup
