// Other programs under Windows: a handle opened with no sharing, and TerminateProcess.
#include "support/OtherPrograms.h"

#include <windows.h>

#include <stdexcept>

#include "support/ProgramRun.h"

namespace testing_support {
namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

HeldFile::HeldFile(const std::string& path, Holder holder) {
    const bool reader = holder == Holder::kReader;
    HANDLE file = CreateFileA(path.c_str(), reader ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                              reader ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot hold " + path + ": error " + std::to_string(GetLastError()));
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

HeldFile::~HeldFile() {
    if (IsHeld()) CloseHandle(AsHandle(handle_));
}

StartedProgram::StartedProgram(const std::string& program, const std::string& workingDir) {
    std::string commandLine = "\"" + ProgramPath(program) + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        ProgramPath(workingDir).c_str(), &startup, &started)) {
        throw std::runtime_error("cannot start " + program + ": error " + std::to_string(GetLastError()));
    }
    CloseHandle(started.hThread);
    process_ = reinterpret_cast<std::intptr_t>(started.hProcess);
}

StartedProgram::~StartedProgram() {
    Kill();
    if (process_ != kNone) CloseHandle(AsHandle(process_));
}

bool StartedProgram::Running() {
    return process_ != kNone && WaitForSingleObject(AsHandle(process_), 0) == WAIT_TIMEOUT;
}

void StartedProgram::Kill() {
    if (Running()) {
        TerminateProcess(AsHandle(process_), 1);
        WaitForSingleObject(AsHandle(process_), INFINITE);
    }
}

}  // namespace testing_support
