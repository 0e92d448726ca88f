// The owner of one descriptor of the system that is no line file: a pipe's end, an inotify instance, the null
// device for a program being started.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace platform {

// Closed when its owner goes; moves, never copies.
class Descriptor {
public:
    Descriptor() = default;
    // Takes ownership of fd; a negative fd is none.
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Descriptor() { Close(); }

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }
    // Gives the descriptor up without closing it, for one that has become a standard handle.
    int Release() { return std::exchange(fd_, -1); }
    void Close() {
        if (fd_ >= 0) {
            close(std::exchange(fd_, -1));
        }
    }

private:
    int fd_ = -1;
};

// Both ends of a new pipe with flags (O_CLOEXEC, O_NONBLOCK); neither is open after a failure, errno tells why.
struct Pipe {
    Descriptor readEnd;
    Descriptor writeEnd;
};

inline Pipe MakePipe(int flags) {
    int ends[2];
    if (pipe2(ends, flags) != 0) {
        return {};
    }
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

}  // namespace platform
