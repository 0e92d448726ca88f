// Ownership moves of File, the same on every platform.
#include "platform/File.h"

#include <utility>

namespace platform {

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, kClosed)), readError_(std::exchange(other.readError_, kNoError)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, kClosed);
        readError_ = std::exchange(other.readError_, kNoError);
    }
    return *this;
}

File::~File() { Close(); }

}  // namespace platform
