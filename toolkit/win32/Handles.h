// Owners of kernel handles for the toolkit's Win32 sources.
#pragma once

#include <windows.h>

namespace toolkit {

// Owns one kernel handle (an event, a thread); closed with the owner.
class KernelHandle {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE handle) : handle_(handle) {}
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;
    ~KernelHandle() { Reset(nullptr); }

    HANDLE Get() const { return handle_; }
    // Closes the handle held, if any, and takes over handle.
    void Reset(HANDLE handle) {
        if (handle_ != nullptr) {
            CloseHandle(handle_);
        }
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace toolkit
