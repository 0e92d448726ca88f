// The application object on Win32 and its window, which carries the taskbar entry.
#include "toolkit/Application.h"

#include <windows.h>

#include <cassert>
#include <string>

#include "platform/win32/WideText.h"
#include "toolkit/Errors.h"
#include "toolkit/Messages.h"
#include "toolkit/win32/WindowProcedures.h"

namespace toolkit {

TApplication* Application = nullptr;

namespace {

constexpr char kApplicationWindowClass[] = "TApplication";

}  // namespace

// The application window: never larger than nothing, shown only as a taskbar entry (and as the owner of the
// program's forms); the system menu of that entry minimizes and restores the application.
class TApplication::Window {
public:
    explicit Window(TApplication& application) : application_(application) {
        EnsureWindowClass(kApplicationWindowClass, &WindowProcedures::Linked<Window>,
                          reinterpret_cast<HICON>(application.Icon().Handle()));
        handle_ = CreateLinkedWindow(kApplicationWindowClass, application.Title().c_str(),
                                     WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, this);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() { DestroyLinkedWindow(handle_); }

    HWND Handle() const { return handle_; }

    std::intptr_t OnMessage(THandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
        switch (message) {
            case WM_SYSCOMMAND:
                return OnSysCommand(window, wParam, lParam);
            case WM_CLOSE:
                return OnClose();
            default:
                return DefWindowProcW(reinterpret_cast<HWND>(window), message, wParam, lParam);
        }
    }

private:
    std::intptr_t OnSysCommand(THandle window, std::uintptr_t wParam, std::intptr_t lParam) {
        switch (wParam & 0xFFF0) {
            case SC_MINIMIZE:
                application_.Minimize();
                return 0;
            case SC_RESTORE:
                application_.Restore();
                return 0;
            default:
                return DefWindowProcW(reinterpret_cast<HWND>(window), WM_SYSCOMMAND, wParam, lParam);
        }
    }

    // The default handling would destroy the window under the application; closing the taskbar entry ends the
    // message loop instead.
    std::intptr_t OnClose() {
        application_.Terminate();
        return 0;
    }

    TApplication& application_;
    HWND handle_ = nullptr;
};

TApplication::TApplication() : TComponent(nullptr) {
    assert(Application == nullptr);
    if (!icon_.LoadProgramIcon()) {
        icon_.LoadDefault();
    }
    window_ = std::make_unique<Window>(*this);
    Application = this;
}

TApplication::~TApplication() {
    // The forms go first, while the window that owns theirs still exists.
    DestroyComponents();
    window_.reset();
    Application = nullptr;
}

void TApplication::SetTitle(const std::string& title) {
    if (title == title_) {
        return;
    }
    title_ = title;
    SetWindowTextW(window_->Handle(), platform::Widen(title_).c_str());
}

void TApplication::SetHelpFile(const std::string& helpFile) {
    if (helpFile != helpFile_) {
        helpFile_ = helpFile;
    }
}

std::string TApplication::ExeName() const {
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return platform::Narrow(std::wstring(path, length < MAX_PATH ? length : 0));
}

THandle TApplication::Handle() const { return reinterpret_cast<THandle>(window_->Handle()); }

bool TApplication::Minimized() const { return IsIconic(window_->Handle()) != FALSE; }

void TApplication::Minimize() {
    if (Minimized()) {
        return;
    }
    ShowWindow(window_->Handle(), SW_MINIMIZE);
    // Windows hides the windows of an owner that is minimized, but not every window system under Wine does.
    ShowOwnedPopups(window_->Handle(), FALSE);
    if (OnMinimize) {
        OnMinimize(this);
    }
}

void TApplication::Restore() {
    if (!Minimized()) {
        return;
    }
    ShowWindow(window_->Handle(), SW_RESTORE);
    ShowOwnedPopups(window_->Handle(), TRUE);
    if (OnRestore) {
        OnRestore(this);
    }
}

bool TApplication::ProcessMessage() {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        return false;
    }
    if (message.message == WM_QUIT) {
        terminated_ = true;
    } else {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void TApplication::Run() {
    while (!terminated_) {
        if (!ProcessMessage()) {
            WaitMessage();
        }
    }
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::HandleException(const std::exception_ptr& error) noexcept {
    std::string text = ErrorText(error) + ".";
    // Task-modal, so that every window of the program waits for the box, as while any of its modal windows.
    MessageBoxW(nullptr, platform::Widen(text).c_str(), platform::Widen(title_).c_str(),
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

}  // namespace toolkit
