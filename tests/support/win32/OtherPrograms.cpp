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

HeldFile::HeldFile(const std::string& path) {
    toolkit::KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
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

VanishingFile::VanishingFile(const std::string& path)
    : path_(path),
      unsupported_(
          "Wine opens a named pipe in its server, where a reader's blocking open would stall every "
          "program; Windows offers no other file that is there for FindFirstFileA and gone for the next "
          "open, so the vanished file is tested at the signature writer, as a file missing at its open") {}

VanishingFile::~VanishingFile() = default;

bool VanishingFile::VanishWhenOpened(std::chrono::seconds) { return false; }

}  // namespace testing_support
