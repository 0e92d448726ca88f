// Whether a program of a given file name runs, for a client that keeps its settings open while it runs and has no
// lock file to tell it by.
#pragma once

#include <string>

namespace platform {

// True while a process whose program file is named fileName (OUTLOOK.EXE; in any letter case) runs in this
// session; on other systems, where such a program does not run, false.
bool ProgramRunsNamed(const std::string& fileName);

}  // namespace platform
