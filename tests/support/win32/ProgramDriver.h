// Drives a running Windows program from outside, as a user would: its windows and buttons, its message boxes, its
// icon in Wine's tray window and the popup menu that icon opens, and its end.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/win32/ProcessStart.h"

namespace testing_support {

using Milliseconds = std::chrono::milliseconds;

// Long enough for the first window of a fresh Wine prefix and for a busy machine.
constexpr Milliseconds kPatience{20000};

// Checks done every 50 milliseconds until it holds or timeout has passed; false on the timeout.
bool WaitUntil(const std::function<bool()>& done, Milliseconds timeout = kPatience);

struct WindowState {
    std::string caption;
    SIZE client;
    RECT place;  // the outer rectangle on the screen
    bool visible;
    bool topmost;
};

WindowState StateOf(HWND window);

// The width in pixels of text in MS Sans Serif, the forms' font, of that size in points at that dpi.
int CaptionWidth(const std::string& text, int points, bool bold, int dpi);

// Window's child controls of that class ("Static", "Edit", "Button"), in the order they were made.
std::vector<HWND> Controls(HWND window, const std::string& className);
// The texts of those controls.
std::vector<std::string> ChildTexts(HWND window, const std::string& className);

// The icons shown in Wine's stand-alone tray window: one child window of "Wine System Tray" each.
std::vector<HWND> TrayIcons();

class ProgramDriver {
public:
    ProgramDriver(const std::string& program, const std::string& workingDir, const Environment& environment = {});
    ProgramDriver(const ProgramDriver&) = delete;
    ProgramDriver& operator=(const ProgramDriver&) = delete;

    DWORD ProcessId() const { return started_.Id(); }
    bool Running() const;
    // The program has made its windows and waits for the user's input, as Windows' WaitForInputIdle tells.
    bool WaitForInputIdle(Milliseconds timeout = kPatience) const;
    // The exit code once the program has ended by itself, or none when it still runs after timeout.
    std::optional<DWORD> WaitForExit(Milliseconds timeout = kPatience) const;

    // The program's top-level window of that class, or 0.
    HWND FindWindow(const std::string& className, bool visibleOnly = true) const;
    // The same, once the window is there; 0 when it has not come within timeout.
    HWND WaitForWindow(const std::string& className, Milliseconds timeout = kPatience) const;
    // Presses the button of window that carries caption, as a click on it does.
    void PressButton(HWND window, const std::string& caption) const;

    // The program's next message box, read and then closed with its OK button; none when no box came.
    std::optional<Box> AnswerBox(Milliseconds timeout = kPatience) const;

    // The program's tray icon: the icon window that came into the tray after the program started; 0 if none came.
    HWND WaitForIcon(Milliseconds timeout = kPatience);
    // The icon's window is still in the tray.
    bool IconShown() const;
    // Mouse messages as the user's mouse gives them to the icon window, which hands them on to the program.
    void SendToIcon(UINT mouseMessage) const;
    void ClickIcon() const;
    void DoubleClickIcon() const;
    void RightPressIcon() const;

    // The program's open popup menu, once it is there; 0 when none opened within timeout.
    HWND WaitForMenu(Milliseconds timeout = kPatience) const;
    // Picks an item of the open menu by keyboard: that many presses of the down key (which pass over separators,
    // the first reaching the first item), then Enter. False when no menu was open.
    bool ChooseMenuItem(int downPresses) const;
    // Closes the open menu with Escape.
    bool CloseMenu() const;

    // Ends the Windows session for this program as Wine's wineboot does: asks each of its top-level windows whether
    // Windows may end, then tells each the answer. True when every window agreed; the system then ends the
    // process (EndProcess) unless it has ended itself.
    bool EndSession() const;
    // Ends the process from outside, as the system does at the end of the session.
    void EndProcess();

private:
    std::vector<HWND> TopLevelWindows() const;

    std::vector<HWND> iconsBefore_;  // taken before the program starts
    ChildProcess started_;
    HWND icon_ = nullptr;
};

}  // namespace testing_support
