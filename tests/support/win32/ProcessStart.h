// Starting a program under Windows in a folder of its own, with environment variables added or replaced.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace testing_support {

// Owns a handle of the system.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle = nullptr) : handle_(handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    OwnedHandle& operator=(OwnedHandle&&) = delete;
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() {
        if (handle_) CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

struct StartedProgram {
    OwnedHandle process;
    DWORD processId;
};

// Starts program (a path as the build gives it) in workingDir, with the arguments (each in quotes) on its command
// line. A variable of environment replaces one of the same name (names ignore case, as Windows' do); the others are
// added.
StartedProgram StartProgram(const std::string& program, const std::string& workingDir, const Environment& environment,
                            const std::vector<std::string>& arguments = {});

}  // namespace testing_support
