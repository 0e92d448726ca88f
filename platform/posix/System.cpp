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
#include <optional>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/Console.h"
#include "platform/PathParts.h"
#include "platform/ProfileSyntax.h"
#include "platform/posix/CommandLine.h"
#include "platform/posix/Descriptor.h"
#include "platform/posix/ErrnoMapping.h"
#include "platform/posix/MessageCopy.h"

namespace platform {
namespace {

constexpr const char* kWindowsDirectoryVariable = "ORVO_WINDIR";
constexpr const char* kDefaultWindowsDirectory = ".";

constexpr const char* kOpener = "xdg-open";
// How long the starter waits to hear from an opener that is still running: one that found no program for the
// document ends at once, and one without a desktop session runs the program and returns only when it ends.
constexpr int kOpenerPatienceMs = 500;

// libnotify's command (Debian's libnotify-bin), and GLib's bus tool where that is missing. Both run detached: a
// session without a bus or without a daemon never holds the program up, and the call ends by the bus's own
// time-out at the latest.
constexpr const char* kNotifier = "notify-send";
constexpr const char* kBusTool = "gdbus";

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
    Descriptor devNull(open("/dev/null", O_RDWR));
    if (devNull.IsOpen()) {
        dup2(devNull.Get(), STDIN_FILENO);
        dup2(devNull.Get(), STDOUT_FILENO);
        dup2(devNull.Get(), STDERR_FILENO);
        if (devNull.Get() <= STDERR_FILENO) devNull.Release();
    }
    int firstError = ENOENT;
    for (const std::string& candidate : candidates) {
        execv(candidate.c_str(), args);
        if (firstError == ENOENT && errno != ENOENT && errno != ENOTDIR) firstError = errno;
    }
    errno = firstError;
}

// A notification body may carry the daemon's markup: the message's own angle brackets and ampersands stay text.
std::string NoticeBody(const std::string& text) {
    std::string body;
    for (char c : text) {
        if (c == '\r') {
            body += '\n';
        } else if (c == '&') {
            body += "&amp;";
        } else if (c == '<') {
            body += "&lt;";
        } else if (c == '>') {
            body += "&gt;";
        } else {
            body += c;
        }
    }
    return body;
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
    const bool tool = file == kOpener || file == kNotifier || file == kBusTool;
    const std::vector<std::string> candidates = tool ? OnPath(file) : std::vector<std::string>{file};
    std::vector<char*> args = Arguments(argv);
    Pipe report = MakePipe(O_CLOEXEC);
    if (!report.readEnd.IsOpen()) {
        return errno;
    }
    pid_t child = fork();
    if (child < 0) {
        return errno;
    }
    if (child == 0) {
        report.readEnd.Close();
        setsid();
        pid_t grandchild = fork();
        if (grandchild == 0) {
            Exec(candidates, args.data());
            Report(report.writeEnd.Get(), errno);
            _exit(127);
        }
        if (grandchild < 0) {
            Report(report.writeEnd.Get(), errno);
        } else if (file == kOpener) {
            if (int error = WaitForOpener(grandchild)) Report(report.writeEnd.Get(), error);
        }
        _exit(0);
    }
    report.writeEnd.Close();
    int error = 0;
    ssize_t got;
    while ((got = read(report.readEnd.Get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    report.readEnd.Close();
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

bool IsExecutableFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

void ShowDesktopNotice(const std::string& summary, const std::string& text) {
    const std::string application = program_invocation_short_name;
    const std::string body = NoticeBody(text);
    if (StartDetached(kNotifier, {kNotifier, "--app-name=" + application, "--", summary, body}) != ENOENT) {
        return;
    }
    // Each argument is read as a GVariant text of the method's type; quoted, a string is always taken as itself,
    // and after "--" the time-out of -1 (the daemon's own) is no option.
    const auto quoted = [](const std::string& value) {
        std::string result = "\"";
        for (char c : value) {
            if (c == '"' || c == '\\') result += '\\';
            result += c;
        }
        return result + "\"";
    };
    StartDetached(kBusTool, {kBusTool, "call", "--session", "--dest", "org.freedesktop.Notifications", "--object-path",
                             "/org/freedesktop/Notifications", "--method", "org.freedesktop.Notifications.Notify", "--",
                             quoted(application), "0", quoted(""), quoted(summary), quoted(body), "[]", "{}", "-1"});
}

}  // namespace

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

bool IsSpecialFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::uint32_t NameCountOf(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<std::uint32_t>(info.st_nlink) : 0;
}

bool LockedByAnotherProgram(const std::string& path) {
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return file.Get() >= 0 && fcntl(file.Get(), F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

namespace {

std::string RealPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) {
        return std::string();
    }
    std::string result(resolved);
    std::free(resolved);
    return result;
}

// Where the link at path points, read relative to the link's own folder as the system reads it.
std::optional<std::string> LinkTarget(const std::string& path) {
    char buffer[4096];
    ssize_t length = readlink(path.c_str(), buffer, sizeof buffer - 1);
    if (length <= 0) {
        return std::nullopt;
    }
    std::string target(buffer, static_cast<std::size_t>(length));
    return target.front() == '/' ? target : PathBeside(path, target);
}

}  // namespace

bool SameFileName(const std::string& a, const std::string& b) { return SameName(a, b); }

std::string ResolvedPath(const std::string& path, bool* found) {
    // The links to a file that does not exist yet are followed too, so that the file is made where they point.
    constexpr int kMostLinks = 40;  // as the system's own limit on links within one name
    std::string followed = path;
    for (int link = 0; link < kMostLinks; ++link) {
        if (std::string resolved = RealPath(followed); !resolved.empty()) {
            if (found) {
                *found = true;
            }
            return resolved;
        }
        std::optional<std::string> target = LinkTarget(followed);
        if (!target) {
            break;
        }
        followed = *target;
    }
    if (found) {
        *found = false;
    }
    return followed;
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

ErrorNumber MakeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && FolderExists(path))) {
        return kNoError;
    }
    return ErrnoToErrorNumber(errno, path);
}

ErrorNumber MoveReplacing(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0 ? kNoError : ErrnoToErrorNumber(errno, to);
}

ErrorNumber RemoveFile(const std::string& path) {
    return unlink(path.c_str()) == 0 ? kNoError : ErrnoToErrorNumber(errno, path);
}

// Nothing a POSIX program holds open keeps a rename from replacing it.
ErrorNumber WaitUntilReplaceable(const std::string&) { return kNoError; }

ErrorNumber LinkFile(const std::string& path, const std::string& newName) {
    return link(path.c_str(), newName.c_str()) == 0 ? kNoError : ErrnoToErrorNumber(errno, newName);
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

// Started from a desktop's menu or a mail client, with standard error going to a log nobody reads, the program
// also shows its message as a desktop notification.
void ShowMessageBox(const std::string& text, const std::string& caption, BoxKind kind) {
    CopyMessageToStandardError(text, caption, kind);
    const bool desktop = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (desktop && !isatty(STDERR_FILENO)) {
        ShowDesktopNotice(caption, text);
    }
}

void ShowWrongCommandLine(const std::string& text, const std::string&) { WriteStandardError(text); }

// The caption belongs to the box; standard output gets the text alone, ready for a pipe.
ErrorNumber ShowReport(const std::string& text, const std::string&) {
    std::string shown;
    for (char c : text) {
        shown.push_back(c == '\r' ? '\n' : c);
    }
    shown += "\n";
    const bool written = std::fwrite(shown.data(), 1, shown.size(), stdout) == shown.size();
    return std::fflush(stdout) == 0 && written ? kNoError : ErrnoToErrorNumber(errno, std::string());
}

std::string ProgramFileOf(const std::string& word) {
    if (word.find('/') != std::string::npos) {
        return word;
    }
    for (const std::string& candidate : OnPath(word)) {
        struct stat status {};
        if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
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
