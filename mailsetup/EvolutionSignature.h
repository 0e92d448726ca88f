// An Evolution identity's signature script as Evolution's "Add Script" makes it, in the files the setup changes.
#pragma once

#include <vector>

#include "mailcheck/ClientChange.h"

namespace mailsetup {

// change (kEvolutionScript) as the files Evolution keeps it in: the executable script, a signature's source file
// in the folder of the identity's, the link in signatures/ to the script that Evolution runs for every message, and
// the identity's SignatureUid naming that signature. Its uid comes from the script's path, so that a second setup
// finds the same files. Any other change as it is.
std::vector<mailcheck::ClientChange> EvolutionFileChanges(const std::vector<mailcheck::ClientChange>& changes);

}  // namespace mailsetup
