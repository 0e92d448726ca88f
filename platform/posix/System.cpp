// The operating-system services on POSIX: the same behaviour as on Windows where the programs depend on it.
#include "platform/System.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/posix/CommandLine.h"
#include "platform/posix/ErrnoMapping.h"

namespace platform {
namespace {

constexpr const char* kWindowsDirectoryVariable = "ORVO_WINDIR";
constexpr const char* kDefaultWindowsDirectory = ".";

constexpr const char* kOpener = "xdg-open";
// How long the starter waits to hear from an opener that is still running: one that found no program for the
// document ends at once, and one without a desktop session runs the program and returns only when it ends.
constexpr int kOpenerPatienceMs = 500;

std::vector<char*> Arguments(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    return args;
}

// The paths to try for program in each folder of PATH, as execvp would search them; unlike execvp, the start
// never hands a file the system refuses to run to the shell.
std::vector<std::string> OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::vector<std::string> candidates;
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        candidates.push_back((end > start ? folders.substr(start, end - start) : ".") + "/" + program);
        start = end + 1;
    }
    return candidates;
}

// Runs in the grandchild, where only calls that allocate nothing are safe: the standard handles go to the null
// device, so that a caller who reads our output (a mail client's signature command) never waits for the program
// we start. Returns only after a failure, with errno that of the first candidate that exists.
void Exec(const std::vector<std::string>& candidates, char* const* args) {
    int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        if (devNull > STDERR_FILENO) close(devNull);
    }
    int firstError = ENOENT;
    for (const std::string& candidate : candidates) {
        execv(candidate.c_str(), args);
        if (firstError == ENOENT && errno != ENOENT && errno != ENOTDIR) firstError = errno;
    }
    errno = firstError;
}

void Report(int pipeEnd, int error) {
    while (write(pipeEnd, &error, sizeof error) < 0 && errno == EINTR) {
    }
}

// The opener's verdict: its failure when it ended within our patience with another code than 0.
int WaitForOpener(pid_t opener) {
    for (int waited = 0; waited < kOpenerPatienceMs; waited += 10) {
        int status = 0;
        pid_t done = waitpid(opener, &status, WNOHANG);
        if (done == opener) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : ENOENT;
        }
        usleep(10 * 1000);
    }
    return 0;
}

// Runs argv in a grandchild that the init process adopts, so that nobody waits for it and it outlives us; errno
// of a start that failed (the grandchild could not run the program, or the opener found nothing to open it
// with), 0 otherwise. What happened comes back through a pipe that a successful exec closes.
int StartDetached(const std::string& file, const std::vector<std::string>& argv) {
    const std::vector<std::string> candidates = file == kOpener ? OnPath(file) : std::vector<std::string>{file};
    std::vector<char*> args = Arguments(argv);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return errno;
    }
    pid_t child = fork();
    if (child < 0) {
        int error = errno;
        close(report[0]);
        close(report[1]);
        return error;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        pid_t grandchild = fork();
        if (grandchild == 0) {
            Exec(candidates, args.data());
            Report(report[1], errno);
            _exit(127);
        }
        if (grandchild < 0) {
            Report(report[1], errno);
        } else if (file == kOpener) {
            if (int error = WaitForOpener(grandchild)) Report(report[1], error);
        }
        _exit(0);
    }
    close(report[1]);
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

bool IsExecutableFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

char PathSeparator() { return '/'; }

std::string CurrentDirectory() {
    char buffer[260] = {};
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string WindowsDirectory() {
    const char* named = std::getenv(kWindowsDirectoryVariable);
    return named && *named ? named : kDefaultWindowsDirectory;
}

std::size_t TextLength(const std::string& text) { return text.size(); }

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::string ResolvedPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) {
        return path;
    }
    std::string result(resolved);
    std::free(resolved);
    return result;
}

ErrorNumber PrepareReplacement(const std::string& model, const std::string& path) {
    struct stat info;
    if (stat(model.c_str(), &info) != 0) {
        return ErrnoToErrorNumber(errno, model);
    }
    if (info.st_nlink > 1) {
        return kAccessDenied;
    }
    struct stat mine;
    if (stat(path.c_str(), &mine) != 0) {
        return ErrnoToErrorNumber(errno, path);
    }
    if ((mine.st_uid != info.st_uid || mine.st_gid != info.st_gid) &&
        chown(path.c_str(), info.st_uid, info.st_gid) != 0) {
        return ErrnoToErrorNumber(errno, path);
    }
    return chmod(path.c_str(), info.st_mode & 07777) == 0 ? kNoError : ErrnoToErrorNumber(errno, path);
}

bool FolderExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

ErrorNumber MoveReplacing(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0 ? kNoError : ErrnoToErrorNumber(errno, to);
}

ErrorNumber RemoveFile(const std::string& path) {
    return unlink(path.c_str()) == 0 ? kNoError : ErrnoToErrorNumber(errno, path);
}

std::uint32_t MillisecondsSinceMidnightUtc() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint32_t>((now.tv_sec % 86400) * 1000 + now.tv_nsec / 1000000);
}

MonthDay LocalMonthDay() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_mon + 1, local.tm_mday};
}

std::uint64_t SystemRandom() {
    std::uint64_t value = 0;
    // getrandom fails only on kernels older than 3.17 or under a seccomp filter; the clock then still varies.
    if (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        value = static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec) +
                static_cast<std::uint64_t>(getpid()) * 0x9E3779B97F4A7C15u;
    }
    return value;
}

void ShowMessageBox(const std::string& text, const std::string& caption, BoxKind kind) {
    std::string shown = caption + (kind == BoxKind::kWarning ? " [warning]\n" : " [error]\n");
    for (char c : text) {
        shown.push_back(c == '\r' ? '\n' : c);
    }
    shown += "\n\n";
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fflush(stderr);
}

// The caption belongs to the box; standard output gets the text alone, ready for a pipe.
void ShowReport(const std::string& text, const std::string&) {
    std::string shown;
    for (char c : text) {
        shown.push_back(c == '\r' ? '\n' : c);
    }
    shown += "\n";
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fflush(stdout);
}

ErrorNumber StartProgram(const std::string& file, const std::string& parameters) {
    // Anything but an executable file, and a text without "#!" marked executable, is a document for the desktop's
    // opener: never for a shell.
    int error = ENOEXEC;
    if (IsExecutableFile(file)) {
        std::vector<std::string> argv{file};
        for (std::string& argument : SplitCommandLine(parameters)) {
            argv.push_back(std::move(argument));
        }
        error = StartDetached(file, argv);
    }
    if (error == ENOEXEC) {
        error = StartDetached(kOpener, {kOpener, file});
    }
    return ErrnoToErrorNumber(error, file);
}

void EndProcess(int exitCode) {
    std::fflush(nullptr);
    _exit(exitCode);
}

}  // namespace platform
