// Loaded into a program under test with LD_PRELOAD, it stands between the program and the files of one folder
// (ORVO_SEAM_FOLDER), to widen the windows between its file operations (open, flock, ftruncate, rename, unlink,
// close) where other programs can come in, or to make them fail:
// - ORVO_PAUSE_BEFORE=k (or a list, k,l,...): before the k-th of them the program makes the file ORVO_PAUSE_MARK and
// waits until the
//   file ORVO_PAUSE_GO exists, so that a test can run another program through in between; with ORVO_PAUSE_MS
//   instead it waits that many milliseconds, for programs that run at once by themselves;
// - ORVO_FAIL_CLOSE_OF=name: a close of the file of that name (its last path part) fails with EIO once the file is
//   closed, as a network file system reports a write it could not make;
// - ORVO_FAIL_OPERATION=k: the k-th open, read, write, close or rename of a file named by its full path in the
//   folder fails with EIO (an open or a rename without being made, a close once the file is closed), and the seam then
//   makes the file ORVO_FAIL_MARK, so that a test can walk every one of them in turn and tell when none is left;
// - ORVO_RECORD_WRITES_TO=folder: what the program writes to a file of the folder is appended to the file
//   "<process id>.<name the written file has at the write>" in that folder, so that a test sees what each program
//   wrote, and to which name.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

const char* Setting(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::string PathOf(int fd) {
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

std::string LastPart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool InFolder(const std::string& path) {
    const char* folder = Setting("ORVO_SEAM_FOLDER");
    if (!folder) {
        return false;
    }
    // The programs name their files relative to their working folder, which is the folder under test.
    return path.find('/') == std::string::npos || path.rfind(std::string(folder) + "/", 0) == 0;
}

void Touch(const char* path) {
    using OpenFunction = int (*)(const char*, int, ...);
    static const OpenFunction realOpen = Real<OpenFunction>("open");
    int fd = realOpen(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        static const auto realClose = Real<int (*)(int)>("close");
        realClose(fd);
    }
}

// Counts one operation on path, and pauses before the one asked for.
void Operation(const std::string& path) {
    static std::atomic<long> count{0};
    const char* before = Setting("ORVO_PAUSE_BEFORE");
    if (!before || !InFolder(path)) {
        return;
    }
    const long operation = ++count;
    bool asked = false;
    for (const char* at = before; *at && !asked; ++at) {
        char* end = nullptr;
        asked = std::strtol(at, &end, 10) == operation;
        at = *end ? end : end - 1;
    }
    if (!asked) {
        return;
    }
    const int savedErrno = errno;
    if (const char* pause = Setting("ORVO_PAUSE_MS")) {
        usleep(static_cast<useconds_t>(std::atol(pause)) * 1000);
        errno = savedErrno;
        return;
    }
    Touch(Setting("ORVO_PAUSE_MARK"));
    const char* go = Setting("ORVO_PAUSE_GO");
    for (int waited = 0; go && access(go, F_OK) != 0 && waited < 20000; ++waited) {
        usleep(1000);
    }
    errno = savedErrno;
}

// True when this open, read, write, close or rename of path is the one ORVO_FAIL_OPERATION asks to fail. Only full
// paths count, so that a program the one under test starts, which has counts of its own, fails nothing.
bool FailsHere(const std::string& path) {
    static std::atomic<long> count{0};
    const char* failing = Setting("ORVO_FAIL_OPERATION");
    const char* folder = Setting("ORVO_SEAM_FOLDER");
    if (!failing || !folder || path.rfind(std::string(folder) + "/", 0) != 0 || ++count != std::atol(failing)) {
        return false;
    }
    if (const char* mark = Setting("ORVO_FAIL_MARK")) {
        Touch(mark);
    }
    errno = EIO;
    return true;
}

int OpenWith(const char* name, const char* path, int flags, va_list more) {
    using OpenFunction = int (*)(const char*, int, ...);
    const OpenFunction realOpen = Real<OpenFunction>(name);
    mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(more, int)) : 0;
    Operation(path);
    return FailsHere(path) ? -1 : realOpen(path, flags, mode);
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list more;
    va_start(more, flags);
    int fd = OpenWith("open", path, flags, more);
    va_end(more);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list more;
    va_start(more, flags);
    int fd = OpenWith("open64", path, flags, more);
    va_end(more);
    return fd;
}

extern "C" int flock(int fd, int operation) {
    static const auto realFlock = Real<int (*)(int, int)>("flock");
    Operation(PathOf(fd));
    return realFlock(fd, operation);
}

extern "C" int ftruncate(int fd, off_t length) {
    static const auto realFtruncate = Real<int (*)(int, off_t)>("ftruncate");
    Operation(PathOf(fd));
    return realFtruncate(fd, length);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto realRename = Real<int (*)(const char*, const char*)>("rename");
    Operation(to);
    return FailsHere(to) ? -1 : realRename(from, to);
}

extern "C" int unlink(const char* path) {
    static const auto realUnlink = Real<int (*)(const char*)>("unlink");
    Operation(path);
    return realUnlink(path);
}

extern "C" int close(int fd) {
    static const auto realClose = Real<int (*)(int)>("close");
    const std::string path = Setting("ORVO_SEAM_FOLDER") ? PathOf(fd) : std::string();
    Operation(path);
    const int result = realClose(fd);
    const char* failing = Setting("ORVO_FAIL_CLOSE_OF");
    if (result == 0 && failing && LastPart(path) == failing) {
        errno = EIO;
        return -1;
    }
    return result == 0 && FailsHere(path) ? -1 : result;
}

extern "C" ssize_t read(int fd, void* data, size_t size) {
    static const auto realRead = Real<ssize_t (*)(int, void*, size_t)>("read");
    if (Setting("ORVO_FAIL_OPERATION") && FailsHere(PathOf(fd))) {
        return -1;
    }
    return realRead(fd, data, size);
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const auto realWrite = Real<ssize_t (*)(int, const void*, size_t)>("write");
    if (Setting("ORVO_FAIL_OPERATION") && FailsHere(PathOf(fd))) {
        return -1;
    }
    if (const char* folder = Setting("ORVO_RECORD_WRITES_TO")) {
        const std::string path = PathOf(fd);
        if (InFolder(path)) {
            static const auto realOpen = Real<int (*)(const char*, int, ...)>("open");
            static const auto realClose = Real<int (*)(int)>("close");
            const std::string record = std::string(folder) + "/" + std::to_string(getpid()) + "." + LastPart(path);
            int out = realOpen(record.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (out >= 0) {
                realWrite(out, data, size);
                realClose(out);
            }
        }
    }
    return realWrite(fd, data, size);
}
