// Forms on Win32: one top-level window each, owned by the application window, drawn and laid out at 96 dpi scale.
#include "toolkit/Forms.h"

#include <windows.h>

#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/win32/WideText.h"
#include "toolkit/Application.h"
#include "toolkit/Controls.h"
#include "toolkit/Errors.h"
#include "toolkit/Menus.h"
#include "toolkit/Messages.h"
#include "toolkit/win32/WindowLists.h"
#include "toolkit/win32/WindowProcedures.h"

namespace toolkit {
namespace {

HWND AsWindow(THandle handle) { return reinterpret_cast<HWND>(handle); }

DWORD StyleOf(const TFormDescription& description) {
    // Owned pop-up windows, which Windows hides with their owner when the application is minimized.
    DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    style |= description.BorderStyle == bsSingle ? WS_BORDER : DS_MODALFRAME;
    if (description.SystemMenu) {
        style |= WS_SYSMENU;
    }
    return style;
}

DWORD ExtendedStyleOf(const TFormDescription& description) {
    DWORD style = description.BorderStyle == bsDialog ? WS_EX_DLGMODALFRAME : 0;
    if (description.FormStyle == fsStayOnTop) {
        style |= WS_EX_TOPMOST;
    }
    return style;
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// The dpi Windows lays this window out at. Since Windows 10 1607 each window has its own (a viewer opened after
// the scale was changed, or on another screen, is not at the system's dpi of the program's start); older systems
// and Wine without the call have the screen's one. Looked up by name, so that the program still starts on those.
int WindowDpi(HWND window) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    auto dpiForWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    const UINT dpi = dpiForWindow ? dpiForWindow(window) : 0;
    return dpi > 0 ? static_cast<int>(dpi) : ScreenDpi();
}

// The windows that a modal form disables while it is open: the thread's other enabled, visible top-level windows.
std::vector<HWND> WindowsToDisable(HWND except) {
    std::vector<HWND> windows = ThreadWindows(GetCurrentThreadId());
    std::erase_if(windows, [except](HWND window) {
        return window == except || !IsWindowVisible(window) || !IsWindowEnabled(window);
    });
    return windows;
}

}  // namespace

// The form's window: every message to its own handler, controls' notifications back to the controls.
class TForm::Window {
public:
    Window(TForm& form, const TFormDescription& description) : form_(form), dpi_(ScreenDpi()) {
        EnsureWindowClass(description.ClassName.c_str(), &WindowProcedures::Linked<Window>,
                          reinterpret_cast<HICON>(Application ? Application->Icon().Handle() : 0));
        RECT frame{0, 0, Scale(description.ClientWidth), Scale(description.ClientHeight)};
        AdjustWindowRectEx(&frame, StyleOf(description), FALSE, ExtendedStyleOf(description));
        HWND owner = Application ? AsWindow(Application->Handle()) : nullptr;
        handle_ = CreateWindowExW(ExtendedStyleOf(description), platform::Widen(description.ClassName).c_str(),
                                  platform::Widen(description.Caption).c_str(), StyleOf(description), description.Left,
                                  description.Top, frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                                  GetModuleHandleW(nullptr), this);
        if (handle_ == nullptr) {
            throw EOutOfResources(std::string(kCannotCreateWindow));
        }
        // The size was reckoned at the screen's dpi before the window existed; where the window's own differs, the
        // form is sized again at that one, before any control is laid out.
        const int windowDpi = WindowDpi(handle_);
        if (windowDpi != dpi_) {
            dpi_ = windowDpi;
            Resize(description);
        }
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() { DestroyLinkedWindow(handle_); }

    HWND Handle() const { return handle_; }

    // The outer size for the description's inner one at the window's dpi.
    void Resize(const TFormDescription& description) {
        RECT frame{0, 0, Scale(description.ClientWidth), Scale(description.ClientHeight)};
        AdjustWindowRectEx(&frame, StyleOf(description), FALSE, ExtendedStyleOf(description));
        SetWindowPos(handle_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    std::int32_t Scale(std::int32_t pixels) const { return MulDiv(pixels, dpi_, 96); }

    std::intptr_t OnMessage(THandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
        switch (message) {
            case WM_ERASEBKGND:
                return OnEraseBackground(reinterpret_cast<HDC>(wParam));
            case WM_PAINT:
                return OnPaint();
            case WM_COMMAND:
                return OnCommand(wParam, lParam);
            case WM_CTLCOLORSTATIC:
            case WM_CTLCOLOREDIT:
                return OnControlColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
            case WM_CONTEXTMENU:
                return OnContextMenu(lParam);
            case WM_CLOSE:
                form_.Close();
                return 0;
            case WM_QUERYENDSESSION:
                // The form's close is always allowed: Windows may end.
                return TRUE;
            case WM_ACTIVATE:
                return OnActivate(wParam);
            case WM_DPICHANGED:
                return OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            default:
                if (message == kReleaseMessage) {
                    // Release posts this instead of destroying the form at once, because the handler that called
                    // it (a button's click inside ShowModal, say) still runs on the form's stack. Once the posted
                    // message arrives every such handler has returned, so the form may delete itself here: nothing
                    // below touches it afterwards, and its window is unlinked before it is destroyed, so no later
                    // message reaches the freed object.
                    delete &form_;
                    return 0;
                }
                return DefWindowProcW(reinterpret_cast<HWND>(window), message, wParam, lParam);
        }
    }

private:
    std::intptr_t OnEraseBackground(HDC dc) {
        RECT client;
        GetClientRect(handle_, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }

    std::intptr_t OnPaint() {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle_, &paint);
        for (TControl* control : form_.controls_) {
            if (control->Handle() == 0) {
                control->Paint(reinterpret_cast<THandle>(dc));
            }
        }
        EndPaint(handle_, &paint);
        return 0;
    }

    std::intptr_t OnCommand(std::uintptr_t wParam, std::intptr_t lParam) {
        HWND from = reinterpret_cast<HWND>(lParam);
        // Enter in the form comes as IDOK without a control: it presses the focused button.
        if (from == nullptr && LOWORD(wParam) == IDOK) {
            from = GetFocus();
        }
        for (TControl* control : form_.controls_) {
            if (from != nullptr && AsWindow(control->Handle()) == from) {
                control->Notify(lParam == 0 ? BN_CLICKED : HIWORD(wParam));
                return 0;
            }
        }
        return 0;
    }

    std::intptr_t OnControlColours(HDC dc, HWND from) {
        for (TControl* control : form_.controls_) {
            if (AsWindow(control->Handle()) == from) {
                if (THandle brush = control->Colours(reinterpret_cast<THandle>(dc))) {
                    return static_cast<std::intptr_t>(brush);
                }
            }
        }
        return reinterpret_cast<std::intptr_t>(GetSysColorBrush(COLOR_BTNFACE));
    }

    std::intptr_t OnContextMenu(std::intptr_t lParam) {
        if (form_.PopupMenu == nullptr) {
            return 0;
        }
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (lParam == -1) {
            GetCursorPos(&at);
        }
        form_.PopupMenu->Popup(at.x, at.y);
        return 0;
    }

    // Moved to a screen of another dpi, the form lays itself out again at that dpi, from the description's sizes
    // (not by stretching what it has), at the place Windows suggests.
    std::intptr_t OnDpiChanged(int dpi, const RECT& suggested) {
        if (dpi <= 0 || dpi == dpi_) {
            return 0;
        }
        dpi_ = dpi;
        const TFormDescription& description = form_.description_;
        RECT frame{0, 0, Scale(description.ClientWidth), Scale(description.ClientHeight)};
        AdjustWindowRectEx(&frame, StyleOf(description), FALSE, ExtendedStyleOf(description));
        SetWindowPos(handle_, nullptr, suggested.left, suggested.top, frame.right - frame.left,
                     frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
        for (TControl* control : form_.controls_) {
            control->Rescale();
        }
        InvalidateRect(handle_, nullptr, TRUE);
        return 0;
    }

    // The keyboard focus goes back to the active control whenever the form becomes the active window.
    std::intptr_t OnActivate(std::uintptr_t wParam) {
        if (LOWORD(wParam) != WA_INACTIVE && form_.activeControl_ != nullptr) {
            SetFocus(AsWindow(form_.activeControl_->Handle()));
        }
        return 0;
    }

    TForm& form_;
    int dpi_;
    HWND handle_ = nullptr;
};

TForm::TForm(TComponent* AOwner, const TFormDescription& description)
    : TComponent(AOwner), description_(description), font_(description.Font) {
    SetName(description.Name);
    window_ = std::make_unique<Window>(*this, description);
}

TForm::~TForm() {
    // The controls' child windows go before the form's window.
    DestroyComponents();
}

THandle TForm::Handle() const { return reinterpret_cast<THandle>(window_->Handle()); }

std::int32_t TForm::Scale(std::int32_t pixelsAt96Dpi) const { return window_->Scale(pixelsAt96Dpi); }

namespace {

RECT WindowPlace(HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    return place;
}

}  // namespace

std::int32_t TForm::Left() const { return WindowPlace(window_->Handle()).left; }
std::int32_t TForm::Top() const { return WindowPlace(window_->Handle()).top; }
std::int32_t TForm::Width() const {
    RECT place = WindowPlace(window_->Handle());
    return place.right - place.left;
}
std::int32_t TForm::Height() const {
    RECT place = WindowPlace(window_->Handle());
    return place.bottom - place.top;
}

void TForm::SetClientHeight(std::int32_t pixelsAt96Dpi) {
    description_.ClientHeight = pixelsAt96Dpi;
    window_->Resize(description_);
}

void TForm::MoveTo(std::int32_t left, std::int32_t top) {
    SetWindowPos(window_->Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::CenterOnScreen() {
    MoveTo(std::max(0, (GetSystemMetrics(SM_CXSCREEN) - Width()) / 2),
           std::max(0, (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2));
}

bool TForm::Visible() const { return IsWindowVisible(window_->Handle()) != FALSE; }

void TForm::Show() {
    if (description_.Position == poScreenCenter) {
        CenterOnScreen();
    }
    if (!Visible()) {
        // OnShow runs before the window appears; an error in it is reported and the window appears all the same.
        if (OnShow) {
            try {
                OnShow(this);
            } catch (...) {
                HandleEscapedException(std::current_exception());
            }
        }
        ShowWindow(window_->Handle(), SW_SHOWNORMAL);
    }
    SetForegroundWindow(window_->Handle());
    if (activeControl_ != nullptr) {
        SetFocus(reinterpret_cast<HWND>(activeControl_->Handle()));
    }
}

void TForm::Hide() { ShowWindow(window_->Handle(), SW_HIDE); }

TModalResult TForm::ShowModal() {
    const std::vector<HWND> disabled = WindowsToDisable(window_->Handle());
    for (HWND window : disabled) {
        EnableWindow(window, FALSE);
    }
    modal_ = true;
    modalResult_ = mrNone;
    Show();
    while (modalResult_ == mrNone) {
        if (Application != nullptr && Application->Terminated()) {
            modalResult_ = mrCancel;
            break;
        }
        MSG message;
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (message.message == WM_QUIT) {
            // The program is ending: the loop that runs the program must see the request too.
            PostQuitMessage(static_cast<int>(message.wParam));
            modalResult_ = mrCancel;
            break;
        }
        // Tab, access keys and Enter work as in a dialog.
        if (!IsDialogMessageW(window_->Handle(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    modal_ = false;
    for (HWND window : disabled) {
        if (IsWindow(window)) {
            EnableWindow(window, TRUE);
        }
    }
    Hide();
    return modalResult_;
}

bool TForm::IsMainForm() const {
    if (Application == nullptr) {
        return false;
    }
    for (int i = 0; i < Application->ComponentCount(); ++i) {
        if (auto* form = dynamic_cast<TForm*>(Application->Components(i))) {
            return form == this;
        }
    }
    return false;
}

void TForm::Close() {
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    TCloseAction action = caHide;
    if (OnClose) {
        OnClose(this, action);
    }
    if (action == caNone) {
        return;
    }
    if (IsMainForm()) {
        Application->Terminate();
    } else if (action == caHide) {
        Hide();
    } else if (action == caMinimize) {
        ShowWindow(window_->Handle(), SW_MINIMIZE);
    } else {
        Release();
    }
}

void TForm::Release() { PostMessageW(window_->Handle(), kReleaseMessage, 0, 0); }

void TForm::Loaded() {
    if (OnCreate) {
        try {
            OnCreate(this);
        } catch (...) {
            // An error in the creation handler is reported, and the creation goes on.
            HandleEscapedException(std::current_exception());
        }
    }
    if (description_.Visible) {
        Show();
    }
}

void TForm::RemoveControl(TControl* control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    if (activeControl_ == control) {
        activeControl_ = nullptr;
    }
}

}  // namespace toolkit
