// Whether a client holds its settings open, so that the setup leaves them alone meanwhile.
#pragma once

#include <string>

namespace mailsetup {

// Thunderbird runs with the profile in folder: its "lock" link is there (Linux, macOS; gone when Thunderbird
// ends), or its "parent.lock" is there and cannot be opened (Windows, where Thunderbird holds it shut).
bool ThunderbirdProfileInUse(const std::string& folder);

}  // namespace mailsetup
