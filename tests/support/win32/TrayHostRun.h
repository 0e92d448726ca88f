// The tray host program (TrayHost.cpp) as a test drives it: started with its log, sent commands and the shell's
// messages, its log read back line by line, and the records of its tray icons parsed.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/win32/ProcessStart.h"
#include "support/win32/TrayHostCommands.h"

namespace testing_support {

// A tray icon's record as the host logged it, read at the offsets of the shell's structure.
struct Record {
    std::uint32_t cbSize = 0;
    std::uint32_t hWnd = 0;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    std::uint32_t hIcon = 0;
    std::string szTip;           // up to its zero byte
    bool tipTerminated = false;  // a zero byte within its 64
    std::size_t size = 0;
};

// A record from the hexadecimal bytes the host logs; only its size is filled in when it is shorter than the
// shell's 88 bytes.
Record ParseRecord(const std::string& hex);

class TrayHostRun {
public:
    // Starts the host program and waits until it reports its windows and icons.
    explicit TrayHostRun(const std::string& program);
    TrayHostRun(const TrayHostRun&) = delete;
    TrayHostRun& operator=(const TrayHostRun&) = delete;

    // Sends a command and gives back what the host logged while handling it.
    std::vector<std::string> Send(TrayHostCommand command, const std::string& name, const std::string& argument = "");

    // Creates a tray icon in the host and gives back its record.
    Record Create(const std::string& name);
    Record RecordOf(const std::string& name);

    // Sends the shell's callback for one mouse message and gives back its result.
    LRESULT Callback(std::uint32_t trayWindow, UINT mouseMessage);
    LRESULT SendToTray(std::uint32_t trayWindow, UINT message, WPARAM wParam, LPARAM lParam);

    // Every line the host logged since the last call.
    std::vector<std::string> TakeLines();
    // Waits until the host has logged at least count more lines, and takes them.
    std::vector<std::string> WaitForLines(std::size_t count);

    HWND Control() const { return Window(control_); }
    HWND ApplicationWindow() const { return Window(applicationWindow_); }
    std::uint32_t ApplicationIcon() const { return applicationIcon_; }
    std::uint32_t OtherIcon() const { return otherIcon_; }
    DWORD ProcessId() const { return host_.Id(); }

    static HWND Window(std::uint32_t handle) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle)); }

private:
    TempDir folder_;
    std::string logPath_;
    ChildProcess host_;
    std::size_t taken_ = 0;
    std::uint32_t control_ = 0;
    std::uint32_t applicationWindow_ = 0;
    std::uint32_t applicationIcon_ = 0;
    std::uint32_t otherIcon_ = 0;
};

}  // namespace testing_support
