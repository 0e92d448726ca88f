// Starting a program natively, the one way the tests, their support and the benchmarks do it: in a folder of its
// own, with environment variables added or replaced, its standard input the null device.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace testing_support {

// Where a started program's standard output and standard error go.
struct ChildOutput {
    static constexpr int kNullDevice = -1;
    static constexpr int kInherited = -2;
    int output = kInherited;  // a descriptor of this process, kNullDevice or kInherited
    int error = kInherited;
};

// Starts program with arguments in workingDir and gives back its process id; the caller waits for it. A variable
// of environment replaces one of the same name; the others are added. Throws when the program cannot be started.
pid_t StartChild(const std::string& program, const std::string& workingDir, const Environment& environment = {},
                 ChildOutput streams = {}, const std::vector<std::string>& arguments = {});

}  // namespace testing_support
