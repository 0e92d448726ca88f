// The programs' command that starts the mail client the settings name, with a warning where that fails: the
// launcher's last step and the rotators' menu command.
#pragma once

#include <functional>
#include <string>

namespace commands {

// Starts mailClient with parameters; a path too long for the settings, or a program that cannot be started, is
// reported through showWarning with a message that names it. False after such a warning.
bool StartMailClient(const std::string& mailClient, const std::string& parameters,
                     const std::function<void(const std::string& message)>& showWarning);

}  // namespace commands
