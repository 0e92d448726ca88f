// What the setup would refuse of a client's changes, known before anything is written, so that a change it cannot
// make is offered as one to make by hand.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mailcheck/ClientChange.h"
#include "platform/ErrorNumber.h"

namespace mailsetup {

// Why the setup would leave a file of changes alone, as it says so when it comes to that file: one it cannot read,
// a folder in its place, one with other names, one whose syntax it is not sure of. Empty where each file can take
// its changes; what only the step itself can learn (a client running, a file that cannot be written) is left to it.
std::string LeftAlone(const std::vector<mailcheck::ClientChange>& changes);

// The one decision both the step and the look before it make: why file, read as before (or readError), would be left
// alone with its changes giving after (none where the setup is not sure of its syntax); empty where it can take them.
std::string FileRefusal(const std::string& file, const std::optional<std::string>& before,
                        platform::ErrorNumber readError, const std::optional<std::string>& after);

}  // namespace mailsetup
