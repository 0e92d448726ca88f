// This process's message boxes, answered by a watching thread and placed by a hook as they come up.
#include "support/win32/OwnBoxes.h"

#include <cstring>

#include "support/win32/BoxReader.h"

namespace testing_support {
namespace {

// Puts a box that is being activated, and so not yet drawn, into the corner. A hook runs inside Windows: nothing
// here may throw.
template <ScreenCorner corner>
LRESULT CALLBACK PlaceBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        auto box = reinterpret_cast<HWND>(wParam);
        char className[16] = {};
        GetClassNameA(box, className, sizeof className);
        RECT place{};
        GetWindowRect(box, &place);
        int width = place.right - place.left;
        int height = place.bottom - place.top;
        int left = corner == ScreenCorner::kBottomLeft ? 0 : GetSystemMetrics(SM_CXSCREEN) - width;
        int top = corner == ScreenCorner::kTopRight ? 0 : GetSystemMetrics(SM_CYSCREEN) - height;
        if (std::strcmp(className, "#32770") == 0) {
            SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

BoxPlacer::BoxPlacer(ScreenCorner corner, DWORD threadId) {
    HOOKPROC procedure = corner == ScreenCorner::kTopRight     ? PlaceBox<ScreenCorner::kTopRight>
                         : corner == ScreenCorner::kBottomLeft ? PlaceBox<ScreenCorner::kBottomLeft>
                                                               : PlaceBox<ScreenCorner::kBottomRight>;
    hook_ = SetWindowsHookExA(WH_CBT, procedure, nullptr, threadId);
}

BoxPlacer::~BoxPlacer() {
    if (hook_ != nullptr) {
        UnhookWindowsHookEx(hook_);
    }
}

BoxAnswerer::BoxAnswerer(std::chrono::milliseconds timeout) : watcher_([this, timeout] { Watch(timeout); }) {}

BoxAnswerer::~BoxAnswerer() {
    if (watcher_.joinable()) {
        watcher_.join();
    }
}

std::optional<Box> BoxAnswerer::Answered() {
    if (watcher_.joinable()) {
        watcher_.join();
    }
    return box_;
}

void BoxAnswerer::Watch(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    HWND box = nullptr;
    while (box == nullptr && std::chrono::steady_clock::now() < end) {
        box = FindProcessWindow(GetCurrentProcessId(), "#32770");
        if (box == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (box == nullptr) {
        return;
    }
    box_ = ReadBox(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

}  // namespace testing_support
