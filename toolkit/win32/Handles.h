// The one owner of kernel handles (events, threads, processes, files, snapshots), for the toolkit, the tests and
// the benchmarks alike.
#pragma once

#include <windows.h>

#include <utility>

namespace toolkit {

// Owns one kernel handle, closed with the owner. Calls that fail give either 0 (CreateEvent, OpenThread) or
// INVALID_HANDLE_VALUE (CreateFile, CreateToolhelp32Snapshot); both count as no handle.
class KernelHandle {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE handle) { Reset(handle); }
    KernelHandle(KernelHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    KernelHandle& operator=(KernelHandle&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.handle_, nullptr));
        }
        return *this;
    }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;
    ~KernelHandle() { Reset(nullptr); }

    HANDLE Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // Closes the handle held, if any, and takes over handle.
    void Reset(HANDLE handle) {
        if (handle_ != nullptr) {
            CloseHandle(handle_);
        }
        handle_ = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace toolkit
