// The operating-system services on POSIX: the same behaviour as on Windows where the programs depend on it.
#include "platform/System.h"

#include <fcntl.h>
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

// Runs argv in a grandchild that the init process adopts, so that nobody waits for it and it outlives us.
void StartDetached(const std::vector<std::string>& argv) {
    pid_t child = fork();
    if (child < 0) {
        return;
    }
    if (child == 0) {
        setsid();
        if (fork() == 0) {
            int devNull = open("/dev/null", O_RDONLY);
            if (devNull >= 0) {
                dup2(devNull, STDIN_FILENO);
            }
            std::vector<char*> args;
            for (const std::string& arg : argv) {
                args.push_back(const_cast<char*>(arg.c_str()));
            }
            args.push_back(nullptr);
            execvp(args[0], args.data());
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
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

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

ErrorNumber MoveReplacing(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0 ? kNoError : ErrnoToErrorNumber(errno, to);
}

ErrorNumber RemoveFile(const std::string& path) {
    return unlink(path.c_str()) == 0 ? kNoError : ErrnoToErrorNumber(errno, path);
}

// Names are bytes here: a value goes on as the file holds it, UTF-8 or 8-bit.
std::string ProfileText(const std::string& section, const std::string& key, const std::string& defaultText,
                        const std::string& path) {
    return ProfileString(section, key, defaultText, path);
}

std::uint32_t MillisecondsSinceMidnightUtc() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint32_t>((now.tv_sec % 86400) * 1000 + now.tv_nsec / 1000000);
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

void StartProgram(const std::string& file, const std::string& parameters) {
    if (IsExecutableFile(file)) {
        std::vector<std::string> argv{file};
        for (std::string& argument : SplitCommandLine(parameters)) {
            argv.push_back(std::move(argument));
        }
        StartDetached(argv);
    } else {
        StartDetached({"xdg-open", file});
    }
}

void EndProcess(int exitCode) {
    std::fflush(nullptr);
    _exit(exitCode);
}

}  // namespace platform
