// Thunderbird copies the preferences of user.js into prefs.js as it runs, so that putting user.js back does not
// put the identity back: the values the setup gave are taken out of prefs.js again, each back to its line before
// the setup.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mailcheck/PrefsSyntax.h"

namespace mailsetup {

// The start of a preference's line, user_pref("NAME", , which the value and ");" follow.
std::string PreferenceStart(const std::string& name);

// The preferences of the setup's block in userJs.
std::vector<mailcheck::Preference> BlockPreferences(std::string_view userJs);

// prefsNow with each line that gives a preference of ours exactly our value replaced by that preference's line in
// prefsBefore, or taken out where prefsBefore has none; every other byte kept.
std::string WithPreferencesBack(std::string_view prefsNow, std::string_view prefsBefore,
                                const std::vector<mailcheck::Preference>& ours);

}  // namespace mailsetup
