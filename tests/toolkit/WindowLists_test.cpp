// The window lists: each enumeration gives the windows Windows reports, and only those.
#include "toolkit/win32/WindowLists.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

bool Holds(const std::vector<HWND>& windows, HWND window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// A hidden window of the system's "Static" class, destroyed with the object.
class Window {
public:
    explicit Window(HWND parent = nullptr)
        : handle_(CreateWindowExA(0, "Static", "", parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, parent, nullptr,
                                  GetModuleHandleA(nullptr), nullptr)) {}
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() { DestroyWindow(handle_); }
    HWND Handle() const { return handle_; }

private:
    HWND handle_;
};

TEST(WindowLists, TopLevelAndThreadWindowsHoldThisThreadsWindowsButNotTheirChildren) {
    Window top;
    Window child(top.Handle());
    ASSERT_NE(top.Handle(), nullptr);
    ASSERT_NE(child.Handle(), nullptr);
    const std::vector<HWND> topLevel = toolkit::TopLevelWindows();
    const std::vector<HWND> thread = toolkit::ThreadWindows(GetCurrentThreadId());
    EXPECT_TRUE(Holds(topLevel, top.Handle()));
    EXPECT_TRUE(Holds(thread, top.Handle()));
    EXPECT_FALSE(Holds(topLevel, child.Handle()));
    EXPECT_FALSE(Holds(thread, child.Handle()));
    for (HWND window : thread) {
        EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
    }
}

TEST(WindowLists, DescendantsAreTheChildrenAndTheirChildrenOnly) {
    Window top;
    Window child(top.Handle());
    Window grandchild(child.Handle());
    Window other;
    EXPECT_EQ(toolkit::DescendantWindows(top.Handle()), (std::vector<HWND>{child.Handle(), grandchild.Handle()}));
    EXPECT_TRUE(toolkit::DescendantWindows(other.Handle()).empty());
}

TEST(WindowLists, ADestroyedWindowIsListedNoMore) {
    HWND gone = nullptr;
    {
        Window window;
        gone = window.Handle();
        ASSERT_TRUE(Holds(toolkit::ThreadWindows(GetCurrentThreadId()), gone));
    }
    EXPECT_FALSE(Holds(toolkit::ThreadWindows(GetCurrentThreadId()), gone));
}

}  // namespace
