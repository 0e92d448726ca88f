// Whether a program of a given file name runs, for a client that keeps its settings open while it runs and has no
// lock file to tell it by.
#pragma once

#include <string>
#include <vector>

namespace platform {

// True while a process whose program file is named fileName (OUTLOOK.EXE; in any letter case) runs in this
// session; on other systems, where such a program does not run, false.
bool ProgramRunsNamed(const std::string& fileName);

// A running process as it was started: its arguments (the program's first), its working folder and its HOME.
struct StartedProcess {
    std::vector<std::string> arguments;
    std::string workingFolder;
    std::string home;
};

// Every process this user may read whose program is named name (its first 15 bytes, as Linux keeps it), read from
// /proc and changing nothing; none on Windows, where the programs asked about run differently.
std::vector<StartedProcess> ProcessesNamed(const std::string& name);

}  // namespace platform
