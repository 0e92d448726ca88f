// Putting back what the setup changed.
#pragma once

#include <string>

#include "mailsetup/ApplyChanges.h"

namespace mailsetup {

// Every file the record at recordPath holds, last changed first, put back byte for byte as it was before the setup
// (removed where it was not there), unless it has changed since or its client holds it; says what became of each.
// True when every file was put back (and the record is gone). With client, only that client's files: the others
// stay in the record.
bool UndoSetup(const std::string& recordPath, const Say& say, const std::string& client = "");

}  // namespace mailsetup
