// Windows error numbers for errno values, so that a failure reads the same on every platform.
#include "platform/posix/ErrnoMapping.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/PathParts.h"

namespace platform {
namespace {

bool FolderExists(const std::string& path) {
    struct stat info;
    return stat(FolderOf(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

ErrorNumber ErrnoToErrorNumber(int error, const std::string& path) {
    switch (error) {
        case 0:
            return kNoError;
        case ENOENT:
            return FolderExists(path) ? kFileNotFound : kPathNotFound;
        case ENOTDIR:
            return kPathNotFound;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return kAccessDenied;
        case ENOMEM:
            return kNotEnoughMemory;
        case EBUSY:
        case ETXTBSY:
            return kSharingViolation;
        case EEXIST:
            return kFileExists;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kDiskFull;
        case ENAMETOOLONG:
            return kFilenameTooLong;
        case EIO:
            return kWriteFault;
        default:
            return kGeneralFailure;
    }
}

}  // namespace platform
