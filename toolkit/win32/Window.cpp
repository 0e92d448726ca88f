// Message windows and the window calls of the toolkit on Win32.
#include "toolkit/Window.h"

#include <windows.h>

#include <string>

#include "platform/win32/WideText.h"
#include "toolkit/Errors.h"
#include "toolkit/Messages.h"
#include "toolkit/win32/WindowProcedures.h"

namespace toolkit {

static_assert(kWmNull == WM_NULL);
static_assert(kWmQueryEndSession == WM_QUERYENDSESSION);
static_assert(kWmEndSession == WM_ENDSESSION);
static_assert(kWmMouseMove == WM_MOUSEMOVE);
static_assert(kWmLButtonDown == WM_LBUTTONDOWN);
static_assert(kWmLButtonUp == WM_LBUTTONUP);
static_assert(kWmLButtonDblClk == WM_LBUTTONDBLCLK);
static_assert(kWmRButtonDown == WM_RBUTTONDOWN);
static_assert(kWmRButtonUp == WM_RBUTTONUP);
static_assert(kWmRButtonDblClk == WM_RBUTTONDBLCLK);
static_assert(kWmMButtonDown == WM_MBUTTONDOWN);
static_assert(kWmMButtonUp == WM_MBUTTONUP);
static_assert(kWmMButtonDblClk == WM_MBUTTONDBLCLK);
static_assert(kWmUser == WM_USER);
static_assert(kWmApp == WM_APP);

namespace {

constexpr char kMessageWindowClass[] = "TToolkitMessageWindow";

HWND AsWindow(THandle handle) { return reinterpret_cast<HWND>(handle); }

}  // namespace

void EnsureWindowClass(const char* name, WNDPROC procedure, HICON icon) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring className = platform::Widen(name);
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, className.c_str(), &existing)) {
        return;
    }
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = className.c_str();
    if (RegisterClassExW(&windowClass) == 0) {
        throw EOutOfResources(std::string(kCannotCreateWindowClass) + " " + name);
    }
}

HWND CreateLinkedWindow(const char* className, const char* title, DWORD style, DWORD extendedStyle, void* object) {
    HWND window = CreateWindowExW(extendedStyle, platform::Widen(className).c_str(), platform::Widen(title).c_str(),
                                  style, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), object);
    if (window == nullptr) {
        throw EOutOfResources(std::string(kCannotCreateWindow));
    }
    return window;
}

void DestroyLinkedWindow(HWND window) noexcept {
    if (window != nullptr) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
}

TMessageWindow::TMessageWindow(TMessageHandler handler) : handler_(std::move(handler)) {
    EnsureWindowClass(kMessageWindowClass, &WindowProcedures::Linked<TMessageWindow>, nullptr);
    // A tool window has no taskbar entry even if something shows it.
    handle_ = reinterpret_cast<THandle>(CreateLinkedWindow(kMessageWindowClass, "", WS_POPUP, WS_EX_TOOLWINDOW, this));
    linked_ = true;
}

TMessageWindow::~TMessageWindow() { DestroyLinkedWindow(AsWindow(handle_)); }

std::intptr_t TMessageWindow::OnMessage(THandle window, std::uint32_t message, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
    if (!linked_) {
        return DefWindowProcW(AsWindow(window), message, wParam, lParam);
    }
    TMessage taken{message, wParam, lParam, 0};
    handler_(taken);
    return taken.Result;
}

void TMessageWindow::Default(TMessage& message) const {
    message.Result = DefWindowProcW(AsWindow(handle_), message.Msg, message.WParam, message.LParam);
}

bool IsWindowVisible(THandle window) { return ::IsWindowVisible(AsWindow(window)) != FALSE; }

bool SetForegroundWindow(THandle window) { return ::SetForegroundWindow(AsWindow(window)) != FALSE; }

bool ShowWindow(THandle window, TShowCommand command) {
    return ::ShowWindow(AsWindow(window), command == TShowCommand::kHide ? SW_HIDE : SW_RESTORE) != FALSE;
}

bool PostToWindow(THandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return ::PostMessageW(AsWindow(window), message, wParam, lParam) != FALSE;
}

std::uint32_t RegisteredMessage(const std::string& name) {
    return ::RegisterWindowMessageW(platform::Widen(name).c_str());
}

}  // namespace toolkit
