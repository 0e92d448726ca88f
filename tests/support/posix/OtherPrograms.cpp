// Other programs natively: an exclusive lock stands for a file held without sharing, signals end a program.
#include "support/OtherPrograms.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testing_support {
namespace {

pid_t Pid(std::intptr_t process) { return static_cast<pid_t>(process); }

}  // namespace

HeldFile::HeldFile(const std::string& path, Holder holder) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 || (holder == Holder::kSharingNothing && flock(fd, LOCK_EX | LOCK_NB) != 0)) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("cannot hold " + path);
    }
    handle_ = fd;
}

HeldFile::~HeldFile() {
    if (IsHeld()) close(static_cast<int>(handle_));
}

StartedProgram::StartedProgram(const std::string& program, const std::string& workingDir) {
    pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("cannot start " + program);
    }
    if (child == 0) {
        int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        if (chdir(workingDir.c_str()) == 0) {
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    process_ = child;
}

StartedProgram::~StartedProgram() { Kill(); }

bool StartedProgram::Running() {
    if (process_ == kNone) {
        return false;
    }
    int status = 0;
    if (waitpid(Pid(process_), &status, WNOHANG) == Pid(process_)) {
        process_ = kNone;
    }
    return process_ != kNone;
}

void StartedProgram::Kill() {
    if (!Running()) {
        return;
    }
    kill(Pid(process_), SIGKILL);
    int status = 0;
    while (waitpid(Pid(process_), &status, 0) < 0 && errno == EINTR) {
    }
    process_ = kNone;
}

}  // namespace testing_support
