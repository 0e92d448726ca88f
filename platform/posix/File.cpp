// Line files on POSIX: plain descriptors, failures carried as Windows error numbers.
#include "platform/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/ErrnoMapping.h"

namespace platform {
namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

// A new file that replaces one of that name, opened with access (O_WRONLY or O_RDWR).
File Create(const std::string& path, int access, ErrorNumber& error) {
    // Windows lets one program at a time hold a file open for writing; without that rule two programs writing the
    // same signature file at once interleave their lines. An exclusive lock stands for it among our programs, so
    // the file is emptied only once the lock is ours, and whoever does not get it gets Windows' sharing violation.
    int fd = open(path.c_str(), access | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        // With O_CREAT a missing entry can only be a missing folder.
        error = errno == ENOENT ? kPathNotFound : ErrnoToErrorNumber(errno, path);
        return File();
    }
    File file(fd);
    // A file system without locks leaves the file unguarded, as it was before.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        error = kSharingViolation;
        return File();
    }
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) {
        error = ErrnoToErrorNumber(errno, path);
        return File();
    }
    error = kNoError;
    return file;
}

}  // namespace

File File::OpenForReading(const std::string& path, ErrorNumber& error) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoToErrorNumber(errno, path);
        return File();
    }
    File file(fd);
    struct stat info;
    // A folder opens for reading here but not on Windows, which denies it.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        error = kAccessDenied;
        return File();
    }
    error = kNoError;
    return file;
}

// POSIX has no sharing modes: the same open as for any reading.
File File::OpenForSharedReading(const std::string& path, ErrorNumber& error) { return OpenForReading(path, error); }

File File::CreateForWriting(const std::string& path, ErrorNumber& error) { return Create(path, O_WRONLY, error); }

File File::CreateForWritingAndReading(const std::string& path, ErrorNumber& error) {
    return Create(path, O_RDWR, error);
}

std::size_t File::Read(char* buffer, std::size_t size) {
    if (!IsOpen()) {
        return 0;
    }
    for (;;) {
        ssize_t got = read(Fd(handle_), buffer, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            return 0;
        }
    }
}

ErrorNumber File::Write(const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = write(Fd(handle_), data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ErrnoToErrorNumber(errno, std::string());
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return kNoError;
}

bool File::Rewind() { return lseek(Fd(handle_), 0, SEEK_SET) == 0; }

bool File::Seek(std::uint64_t offset) {
    return lseek(Fd(handle_), static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

ErrorNumber File::Close() {
    if (!IsOpen()) {
        return kNoError;
    }
    int fd = Fd(handle_);
    handle_ = kClosed;
    return close(fd) == 0 ? kNoError : ErrnoToErrorNumber(errno, std::string());
}

}  // namespace platform
