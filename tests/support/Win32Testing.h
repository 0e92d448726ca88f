// What the toolkit and component tests need of Windows: a message pump with a deadline, a reader of this
// process's message boxes, a place for boxes out of the way, and test host programs started and ended.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "support/ProgramRun.h"
#include "support/win32/BoxReader.h"

namespace testing_support {

using Milliseconds = std::chrono::milliseconds;

// Handles this thread's messages for that long.
void PumpMessages(Milliseconds duration);

// Handles this thread's messages until done() holds or timeout has passed; false on the timeout.
bool PumpUntil(const std::function<bool()>& done, Milliseconds timeout);

// Waits on another thread for the first message box of this process, reads it and presses its OK button.
class BoxAnswerer {
public:
    explicit BoxAnswerer(Milliseconds timeout = Milliseconds(20000));
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;
    ~BoxAnswerer();

    // Waits until the box was answered or the wait given up; then the box as read, if one came.
    std::optional<Box> Answered();

private:
    void Watch(Milliseconds timeout);

    std::optional<Box> box_;
    std::thread watcher_;
};

enum class ScreenCorner { kTopRight, kBottomLeft, kBottomRight };

// Moves each message box that a thread of this process opens into a corner of the screen as it comes up: the
// middle, where boxes open by default, is where other tests running at the same time read theirs by the pixels.
class BoxPlacer {
public:
    explicit BoxPlacer(ScreenCorner corner, DWORD threadId = GetCurrentThreadId());
    BoxPlacer(const BoxPlacer&) = delete;
    BoxPlacer& operator=(const BoxPlacer&) = delete;
    ~BoxPlacer();

private:
    HHOOK hook_;
};

// A test host program, started with arguments and ended at the latest with this object.
class HostProcess {
public:
    HostProcess(const std::string& program, const std::string& arguments);
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;
    ~HostProcess();

    DWORD ProcessId() const { return processId_; }
    // The exit code once the program has ended, or none when it still runs after timeout.
    std::optional<DWORD> WaitForExit(Milliseconds timeout);

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};


}  // namespace testing_support
