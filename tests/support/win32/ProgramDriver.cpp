// The driver's view of the program from outside: windows found by class and process, messages posted as the
// system posts the user's input, and Wine's tray window, whose icon windows hand mouse messages on to their owners.
#include "support/win32/ProgramDriver.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include "support/win32/BoxReader.h"
#include "toolkit/win32/WindowLists.h"

namespace testing_support {
namespace {

constexpr char kTrayWindowTitle[] = "Wine System Tray";
constexpr char kMenuClass[] = "#32768";
constexpr char kBoxClass[] = "#32770";
constexpr UINT kAnswerTimeout = 5000;  // milliseconds a window may take to answer a sent message
constexpr Milliseconds kPoll{50};

bool SameClass(HWND window, const std::string& className) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    std::string found(name);
    return found.size() == className.size() &&
           std::equal(found.begin(), found.end(), className.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children = toolkit::DescendantWindows(parent);
    // Only the direct children: a control's own inner windows are not the form's controls.
    std::erase_if(children, [parent](HWND child) { return GetParent(child) != parent; });
    return children;
}

void PostKey(HWND window, WPARAM key) { PostMessageA(window, WM_KEYDOWN, key, 0); }

}  // namespace

bool WaitUntil(const std::function<bool()>& done, Milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

WindowState StateOf(HWND window) {
    WindowState state{WindowText(window),
                      {},
                      {},
                      IsWindowVisible(window) != FALSE,
                      (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0};
    RECT client{};
    GetClientRect(window, &client);
    state.client = {client.right - client.left, client.bottom - client.top};
    GetWindowRect(window, &state.place);
    return state;
}

int CaptionWidth(const std::string& text, int points, bool bold, int dpi) {
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontA(-MulDiv(points, dpi, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32A(screen, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return size.cx;
}

std::vector<HWND> Controls(HWND window, const std::string& className) {
    std::vector<HWND> controls = ChildrenOf(window);
    controls.erase(
        std::remove_if(controls.begin(), controls.end(), [&](HWND control) { return !SameClass(control, className); }),
        controls.end());
    return controls;
}

std::vector<std::string> ChildTexts(HWND window, const std::string& className) {
    std::vector<std::string> texts;
    for (HWND control : Controls(window, className)) {
        texts.push_back(WindowText(control));
    }
    return texts;
}

std::vector<HWND> TrayIcons() {
    HWND tray = FindWindowA(nullptr, kTrayWindowTitle);
    return tray ? ChildrenOf(tray) : std::vector<HWND>{};
}

ProgramDriver::ProgramDriver(const std::string& program, const std::string& workingDir, const Environment& environment)
    : iconsBefore_(TrayIcons()), started_(program, "", workingDir, environment) {}

bool ProgramDriver::Running() const { return started_.Running(); }

bool ProgramDriver::WaitForInputIdle(Milliseconds timeout) const {
    return ::WaitForInputIdle(started_.Handle(), static_cast<DWORD>(timeout.count())) == 0;
}

std::optional<DWORD> ProgramDriver::WaitForExit(Milliseconds timeout) const { return started_.WaitForExit(timeout); }

std::vector<HWND> ProgramDriver::TopLevelWindows() const {
    std::vector<HWND> own = toolkit::TopLevelWindows();
    std::erase_if(own, [this](HWND window) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        return owner != started_.Id();
    });
    return own;
}

HWND ProgramDriver::FindWindow(const std::string& className, bool visibleOnly) const {
    for (HWND window : TopLevelWindows()) {
        if (SameClass(window, className) && (!visibleOnly || IsWindowVisible(window))) {
            return window;
        }
    }
    return nullptr;
}

HWND ProgramDriver::WaitForWindow(const std::string& className, Milliseconds timeout) const {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindWindow(className)) != nullptr; }, timeout);
    return found;
}

void ProgramDriver::PressButton(HWND window, const std::string& caption) const {
    for (HWND button : Controls(window, "Button")) {
        if (WindowText(button) == caption) {
            PostMessageA(button, BM_CLICK, 0, 0);
            return;
        }
    }
}

std::optional<Box> ProgramDriver::AnswerBox(Milliseconds timeout) const {
    HWND box = WaitForWindow(kBoxClass, timeout);
    if (box == nullptr) {
        return std::nullopt;
    }
    Box read = ReadBox(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    WaitUntil([box] { return !IsWindow(box) || !IsWindowVisible(box); });
    return read;
}

HWND ProgramDriver::WaitForIcon(Milliseconds timeout) {
    WaitUntil(
        [this] {
            for (HWND icon : TrayIcons()) {
                if (std::find(iconsBefore_.begin(), iconsBefore_.end(), icon) == iconsBefore_.end()) {
                    icon_ = icon;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return icon_;
}

bool ProgramDriver::IconShown() const {
    std::vector<HWND> icons = TrayIcons();
    return icon_ != nullptr && std::find(icons.begin(), icons.end(), icon_) != icons.end();
}

void ProgramDriver::SendToIcon(UINT mouseMessage) const { PostMessageA(icon_, mouseMessage, 0, 0); }

void ProgramDriver::ClickIcon() const {
    SendToIcon(WM_LBUTTONDOWN);
    SendToIcon(WM_LBUTTONUP);
}

void ProgramDriver::DoubleClickIcon() const {
    // The order in which the system reports a double click.
    ClickIcon();
    SendToIcon(WM_LBUTTONDBLCLK);
    SendToIcon(WM_LBUTTONUP);
}

void ProgramDriver::RightPressIcon() const {
    SendToIcon(WM_RBUTTONDOWN);
    SendToIcon(WM_RBUTTONUP);
}

HWND ProgramDriver::WaitForMenu(Milliseconds timeout) const { return WaitForWindow(kMenuClass, timeout); }

bool ProgramDriver::ChooseMenuItem(int downPresses) const {
    HWND menu = WaitForMenu();
    if (menu == nullptr) {
        return false;
    }
    for (int press = 0; press < downPresses; ++press) {
        PostKey(menu, VK_DOWN);
    }
    PostKey(menu, VK_RETURN);
    return WaitUntil([menu] { return !IsWindow(menu) || !IsWindowVisible(menu); });
}

bool ProgramDriver::CloseMenu() const {
    HWND menu = WaitForMenu();
    if (menu == nullptr) {
        return false;
    }
    PostKey(menu, VK_ESCAPE);
    return WaitUntil([menu] { return !IsWindow(menu) || !IsWindowVisible(menu); });
}

bool ProgramDriver::EndSession() const {
    const std::vector<HWND> windows = TopLevelWindows();
    bool mayEnd = true;
    for (HWND window : windows) {
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, kAnswerTimeout, &answer)) {
            mayEnd = mayEnd && answer != 0;
        }
    }
    for (HWND window : windows) {
        SendMessageTimeoutA(window, WM_ENDSESSION, mayEnd, 0, SMTO_NORMAL, kAnswerTimeout, nullptr);
    }
    return mayEnd;
}

void ProgramDriver::EndProcess() { started_.Kill(0); }

}  // namespace testing_support
