// Starting a program under Windows, the one way the tests and their support do it: in a folder of its own, with
// arguments, and with environment variables added or replaced.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "toolkit/win32/Handles.h"

namespace testing_support {

// A program this process started; ended by force, if it still runs, when this goes out of scope.
class ChildProcess {
public:
    // Starts program (a path as the build gives it) with arguments, in workingDir (empty: this process's own). A
    // variable of environment replaces one of the same name (names ignore case, as Windows' do); the others are
    // added.
    ChildProcess(const std::string& program, const std::string& arguments, const std::string& workingDir = "",
                 const Environment& environment = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    DWORD Id() const { return id_; }
    HANDLE Handle() const { return process_.Get(); }
    bool Running() const;
    // The exit code once the program has ended, or none when it still runs after timeout.
    std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout) const;
    // Ends the program at once with that exit code, as a crash or the end of the session would, and waits until it
    // is gone.
    void Kill(UINT exitCode);

private:
    toolkit::KernelHandle process_;
    DWORD id_ = 0;
};

}  // namespace testing_support
