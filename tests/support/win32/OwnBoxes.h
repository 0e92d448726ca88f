// This process's own message boxes: answered from another thread while the test's thread waits in the box, and
// moved out of the way of other tests' boxes.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <thread>

#include "support/ProgramRun.h"

namespace testing_support {

// Waits on another thread for the first message box of this process, reads it and presses its OK button.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::chrono::milliseconds timeout = std::chrono::milliseconds(20000));
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;
    ~BoxAnswerer();

    // Waits until the box was answered or the wait given up; then the box as read, if one came.
    std::optional<Box> Answered();

private:
    void Watch(std::chrono::milliseconds timeout);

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

}  // namespace testing_support
