// The single-instance mutex on Win32: one named mutex in the user's session for each folder.
#include "toolkit/SingleInstance.h"

#include <windows.h>

#include "platform/RotatorLock.h"
#include "platform/win32/WideText.h"
#include "toolkit/win32/Handles.h"

namespace toolkit {

// A window with the system's own Unicode procedure and no object behind it: it only carries its title, which
// another process reads with GetWindowTextW, letters outside the ANSI code page included. It is never shown; a
// sign that cannot be made leaves the program running without it.
class TSingleInstance::Sign {
public:
    Sign(const std::string& signClass, const std::string& scope) {
        const std::wstring className = platform::Widen(signClass);
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className.c_str();
        RegisterClassExW(&windowClass);
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, className.c_str(), platform::Widen(scope).c_str(), WS_POPUP, 0, 0,
                                  0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    Sign(const Sign&) = delete;
    Sign& operator=(const Sign&) = delete;
    ~Sign() {
        if (window_ != nullptr) {
            DestroyWindow(window_);
        }
    }

private:
    HWND window_ = nullptr;
};

TSingleInstance::TSingleInstance(const std::string& scope, const std::string& signClass)
    : mutex_(std::make_unique<KernelHandle>()) {
    mutex_->Reset(CreateMutexW(nullptr, FALSE, platform::Widen(platform::RotatorLockName(scope)).c_str()));
    // A mutex that cannot be made at all does not keep the program from running.
    first_ = mutex_->Get() == nullptr || GetLastError() != ERROR_ALREADY_EXISTS;
    if (first_) {
        sign_ = std::make_unique<Sign>(signClass, scope);
    }
}

TSingleInstance::~TSingleInstance() = default;

}  // namespace toolkit
