// Other programs natively: an exclusive lock stands for a file held without sharing, signals end a program.
#include "support/OtherPrograms.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(5);

pid_t Pid(std::intptr_t process) { return static_cast<pid_t>(process); }

}  // namespace

HeldFile::HeldFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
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

VanishingFile::VanishingFile(const std::string& path) : path_(path) {
    if (mkfifo(path.c_str(), 0666) != 0) {
        throw std::runtime_error("cannot make the named pipe " + path);
    }
}

VanishingFile::~VanishingFile() { unlink(path_.c_str()); }

bool VanishingFile::VanishWhenOpened(std::chrono::seconds patience) {
    // Opening the writing end fails with ENXIO until a reader has opened the pipe.
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    int fd = -1;
    while ((fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
        if (errno != ENXIO || std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
    unlink(path_.c_str());
    close(fd);
    return true;
}

}  // namespace testing_support
