// The launcher's setup of the mail clients and its undoing, from the check to the check after.
#pragma once

#include <functional>
#include <string>

#include "mailsetup/ApplyChanges.h"

namespace mailsetup {

// 0: every change the check proposed was made and the check after found nothing; 1 otherwise (a change refused,
// left alone or failed, one the setup cannot make, or a finding the check still has).
constexpr int kSetupDone = 0;
constexpr int kSetupIncomplete = 1;

struct SetupConsole {
    Say say;                                                   // one line to whoever runs the setup
    std::function<bool(const std::string& question)> ask;      // a yes to question; empty where nobody can answer
    std::function<void(const std::string& report)> showCheck;  // the check after, as the check shows itself
};

// The setup for the settings file at folderSettingsPath (the user's own where the folder has none): the check's
// changes listed per client and identity with why, asked for once per client (all taken with yes), made, and the
// check shown again. Without ask and yes the changes are listed and none is made, and it says to run command in a
// terminal or with --yes.
int RunSetup(const std::string& folderSettingsPath, bool yes, const std::string& command, const SetupConsole& console);

// Puts back what the setup for the same settings file changed: 0 when every file was put back.
int RunUndoSetup(const std::string& folderSettingsPath, const Say& say);

}  // namespace mailsetup
