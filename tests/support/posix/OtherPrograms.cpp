// Other programs natively: an exclusive lock stands for a file held without sharing, signals end a program.
#include "support/OtherPrograms.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

#include "platform/posix/Descriptor.h"
#include "support/posix/ProcessStart.h"

namespace testing_support {
// The lock lasts as long as the descriptor.
struct HeldFile::Held {
    platform::Descriptor fd;
};

// The child is reaped once it has ended; then there is no process of that id any more.
struct StartedProgram::Process {
    explicit Process(pid_t child) : pid(child) {}
    pid_t pid;
    bool reaped = false;
};

HeldFile::HeldFile(const std::string& path, Holder holder) {
    auto held =
        std::make_unique<Held>(Held{platform::Descriptor(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))});
    if (!held->fd.IsOpen()) {
        throw std::runtime_error("cannot hold " + path);
    }
    if (holder == Holder::kSharingNothing && flock(held->fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        throw std::runtime_error("cannot hold " + path);
    }
    held_ = std::move(held);
}

HeldFile::~HeldFile() = default;

StartedProgram::StartedProgram(const std::string& program, const std::string& workingDir) {
    process_ = std::make_unique<Process>(
        StartChild(program, workingDir, {}, {ChildOutput::kNullDevice, ChildOutput::kNullDevice}));
}

StartedProgram::~StartedProgram() { Kill(); }

bool StartedProgram::Running() {
    int status = 0;
    if (!process_->reaped && waitpid(process_->pid, &status, WNOHANG) == process_->pid) {
        process_->reaped = true;
    }
    return !process_->reaped;
}

void StartedProgram::Kill() {
    if (!Running()) {
        return;
    }
    kill(process_->pid, SIGKILL);
    int status = 0;
    while (waitpid(process_->pid, &status, 0) < 0 && errno == EINTR) {
    }
    process_->reaped = true;
}

}  // namespace testing_support
