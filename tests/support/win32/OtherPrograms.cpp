// Other programs under Windows: a handle opened with no sharing, and TerminateProcess.
#include "support/OtherPrograms.h"

#include <windows.h>

#include <stdexcept>
#include <utility>

#include "support/win32/ProcessStart.h"
#include "toolkit/win32/Handles.h"

namespace testing_support {

struct HeldFile::Held {
    explicit Held(toolkit::KernelHandle opened) : file(std::move(opened)) {}
    toolkit::KernelHandle file;
};

struct StartedProgram::Process {
    Process(const std::string& program, const std::string& workingDir) : child(program, "", workingDir) {}
    ChildProcess child;
};

HeldFile::HeldFile(const std::string& path, Holder holder) {
    const bool reader = holder == Holder::kReader;
    toolkit::KernelHandle file(CreateFileA(path.c_str(), reader ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                                           reader ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0, nullptr, OPEN_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        throw std::runtime_error("cannot hold " + path + ": error " + std::to_string(GetLastError()));
    }
    held_ = std::make_unique<Held>(std::move(file));
}

HeldFile::~HeldFile() = default;

StartedProgram::StartedProgram(const std::string& program, const std::string& workingDir)
    : process_(std::make_unique<Process>(program, workingDir)) {}

StartedProgram::~StartedProgram() = default;

bool StartedProgram::Running() { return process_->child.Running(); }

void StartedProgram::Kill() { process_->child.Kill(1); }

}  // namespace testing_support
