// What the setup would refuse of a client's changes, known before anything is written, so that a change it cannot
// make is offered as one to make by hand.
#pragma once

#include <string>
#include <vector>

#include "mailcheck/ClientChange.h"

namespace mailsetup {

// Why the setup would leave a file of changes alone, as it says so when it comes to that file: one it cannot read,
// a folder in its place, one with other names, one whose syntax it is not sure of. Empty where each file can take
// its changes; what only the step itself can learn (a client running, a file that cannot be written) is left to it.
std::string LeftAlone(const std::vector<mailcheck::ClientChange>& changes);

}  // namespace mailsetup
