// Line files on POSIX: plain descriptors, failures carried as Windows error numbers.
#include "platform/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/PathParts.h"
#include "platform/posix/ErrnoMapping.h"

namespace platform {
namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

// A file made in a folder that only its owner may enter is his alone too, whatever the umask would give it.
mode_t ModeForNewFile(const std::string& path) {
    struct stat info;
    return stat(FolderOf(path).c_str(), &info) == 0 && (info.st_mode & 077) == 0 ? 0600 : 0666;
}

// Opens path with flags, never waiting: a named pipe or a device would hold the program up at the open or at the
// first read. Anything but a regular file is refused as Windows refuses a folder (5). -1 after a failure.
int OpenRegular(const std::string& path, int flags, mode_t mode, ErrorNumber& error) {
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        // With O_CREAT a missing entry can only be a missing folder; a named pipe without a reader gives ENXIO.
        error = errno == ENOENT && (flags & O_CREAT) ? kPathNotFound
                : errno == ENXIO                     ? kAccessDenied
                                                     : ErrnoToErrorNumber(errno, path);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        error = kAccessDenied;
        return -1;
    }
    // F_SETFL takes the status flags alone of the open's flags, where O_NONBLOCK is the only one we give.
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    error = kNoError;
    return fd;
}

// True while path still names the file open as fd: another pass may have moved its replacement onto the name, or
// removed the name, between our open and our lock. size: the file's size, now that the lock is ours.
bool StillNamed(int fd, const std::string& path, off_t& size) {
    struct stat open;
    struct stat named;
    size = fstat(fd, &open) == 0 ? open.st_size : -1;
    return size >= 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Windows lets one program at a time hold a file open for writing; without that rule two programs writing the
// same signature file at once interleave their lines. An exclusive lock stands for it among our programs, so a
// file is emptied only once the lock is ours, and whoever does not get it gets Windows' sharing violation. The
// lock is on the file that was opened, which need not be the one the name gives once the lock is ours: the open
// starts again until the two agree; where they keep disagreeing, other programs keep replacing the file, and this
// one is told so as if it were held. A file system without locks leaves the file unguarded, as it was before.
// empty: whether the file held nothing once the lock was ours (not known, false, without locks).
File OpenLocked(const std::string& path, int flags, mode_t mode, ErrorNumber& error, bool* empty = nullptr) {
    constexpr int kMostOpens = 100;
    for (int opens = 0; opens < kMostOpens; ++opens) {
        int fd = OpenRegular(path, flags, mode, error);
        if (fd < 0) {
            return File();
        }
        File file(fd);
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                error = kSharingViolation;
                return File();
            }
            return file;
        }
        off_t size = -1;
        if (StillNamed(fd, path, size)) {
            if (empty) {
                *empty = size == 0;
            }
            return file;
        }
        if (flags & O_EXCL) {
            // What this made is gone from the name already: the file there now is another's, not made here.
            error = kFileExists;
            return File();
        }
    }
    error = kSharingViolation;
    return File();
}

// A new file that replaces one of that name, opened with access (O_WRONLY or O_RDWR).
File Create(const std::string& path, int access, mode_t mode, ErrorNumber& error) {
    bool empty = false;
    File file = OpenLocked(path, access | O_CREAT, mode, error, &empty);
    if (file.IsOpen() && !empty) {
        error = file.Empty();
    }
    return error == kNoError ? std::move(file) : File();
}

}  // namespace

File File::OpenForReading(const std::string& path, ErrorNumber& error) {
    int fd = OpenRegular(path, O_RDONLY, 0, error);
    return fd < 0 ? File() : File(fd);
}

// POSIX has no sharing modes: the same open as for any reading.
File File::OpenForSharedReading(const std::string& path, ErrorNumber& error) { return OpenForReading(path, error); }

File File::CreateForWriting(const std::string& path, ErrorNumber& error) {
    return Create(path, O_WRONLY, ModeForNewFile(path), error);
}

File File::CreateForWritingAndReading(const std::string& path, ErrorNumber& error) {
    return Create(path, O_RDWR, ModeForNewFile(path), error);
}

// An existing file is the common case: it is opened first, and only a missing one is made (by this open alone).
File File::OpenForWritingInPlace(const std::string& path, ErrorNumber& error, bool& created) {
    created = false;
    File file = OpenLocked(path, O_WRONLY, 0, error);
    if (error != kFileNotFound && error != kPathNotFound) {
        return file;
    }
    file = OpenLocked(path, O_WRONLY | O_CREAT | O_EXCL, ModeForNewFile(path), error);
    created = file.IsOpen();
    return created || error != kFileExists ? std::move(file) : OpenLocked(path, O_WRONLY, 0, error);
}

// Readable by its owner alone while it is written: it gets the mode of the file it replaces just before the move.
File File::CreateReplacement(const std::string& path, ErrorNumber& error) { return Create(path, O_RDWR, 0600, error); }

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
            if (readError_ == kNoError) {
                readError_ = errno == EIO ? kReadFault : ErrnoToErrorNumber(errno, std::string());
            }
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

ErrorNumber File::Empty() {
    if (!Rewind() || ftruncate(Fd(handle_), 0) != 0) {
        return ErrnoToErrorNumber(errno, std::string());
    }
    return kNoError;
}

ErrorNumber File::Close() {
    if (!IsOpen()) {
        return kNoError;
    }
    int fd = Fd(handle_);
    handle_ = kClosed;
    return close(fd) == 0 ? kNoError : ErrnoToErrorNumber(errno, std::string());
}

// A write that fails only at the close (a network file system) must leave the target as it was, so the close comes
// before the move; the target stays held meanwhile, so that no other pass makes its file beside it.
ErrorNumber File::ReadyToMoveOver(File& /*target*/) { return Close(); }

}  // namespace platform
