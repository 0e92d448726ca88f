// The errno value a Windows error number was made from, in strerror's words.
#include "platform/ErrorText.h"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

int ErrnoFor(ErrorNumber error) {
    switch (error) {
        case kFileNotFound:
        case kPathNotFound:
            return ENOENT;
        case kTooManyOpenFiles:
            return EMFILE;
        case kAccessDenied:
            return EACCES;
        case kNotEnoughMemory:
            return ENOMEM;
        case kWriteFault:
        case kReadFault:
            return EIO;
        case kSharingViolation:
            return EBUSY;
        case kFileExists:
            return EEXIST;
        case kDiskFull:
            return ENOSPC;
        case kFilenameTooLong:
            return ENAMETOOLONG;
        default:
            return 0;
    }
}

}  // namespace

std::string ErrorText(ErrorNumber error) {
    const int number = ErrnoFor(error);
    return number != 0 ? std::strerror(number) : "error " + std::to_string(error);
}

}  // namespace platform
