// The toolkit's application: its minimize and restore hooks, its window's caption and its message loop.
#include "toolkit/Application.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/win32/ToolkitFixtures.h"
#include "toolkit/Component.h"

namespace {

using testing_support::FailingWindow;
using testing_support::kToolkitTestTitle;
using testing_support::ToolkitTest;
using toolkit::TComponent;

enum class Step { kMinimize, kRestore, kSystemMinimize, kSystemRestore };

struct HookCase {
    const char* name;
    std::vector<Step> steps;
    std::string hooks;  // m for each minimize hook call, r for each restore hook call
};

class Hooks : public ToolkitTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(Hooks, AreCalledOnlyOnAChangeOfStateAndAfterIt) {
    std::string calls;
    bool stateMatched = true;
    application.OnMinimize = {this, [&](TComponent* sender) {
                                  calls += 'm';
                                  stateMatched = stateMatched && sender == &application && application.Minimized();
                              }};
    application.OnRestore = {this, [&](TComponent* sender) {
                                 calls += 'r';
                                 stateMatched = stateMatched && sender == &application && !application.Minimized();
                             }};
    HWND window = reinterpret_cast<HWND>(application.Handle());
    for (Step step : GetParam().steps) {
        switch (step) {
            case Step::kMinimize:
                application.Minimize();
                break;
            case Step::kRestore:
                application.Restore();
                break;
            case Step::kSystemMinimize:
                SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                break;
            case Step::kSystemRestore:
                SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
                break;
        }
    }
    EXPECT_EQ(calls, GetParam().hooks);
    EXPECT_TRUE(stateMatched);
}

INSTANTIATE_TEST_SUITE_P(
    Application, Hooks,
    ::testing::Values(HookCase{"Minimize", {Step::kMinimize}, "m"},
                      HookCase{"MinimizeTwice", {Step::kMinimize, Step::kMinimize}, "m"},
                      HookCase{"RestoreWhenNotMinimized", {Step::kRestore}, ""},
                      HookCase{"MinimizeRestoreRestore", {Step::kMinimize, Step::kRestore, Step::kRestore}, "mr"},
                      HookCase{"MinimizeRestoreMinimize", {Step::kMinimize, Step::kRestore, Step::kMinimize}, "mrm"},
                      HookCase{"FromTheTaskbarEntrysMenu",
                               {Step::kSystemMinimize, Step::kSystemMinimize, Step::kSystemRestore},
                               "mr"}),
    [](const auto& info) { return std::string(info.param.name); });

using ApplicationOnScreen = ToolkitTest;

TEST_F(ApplicationOnScreen, MinimizeHidesTheWindowsItOwnsAndRestoreShowsThemAgain) {
    HWND owner = reinterpret_cast<HWND>(application.Handle());
    HWND form = CreateWindowExA(0, "Static", "Form", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 60, owner, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(form, nullptr);
    application.Minimize();
    EXPECT_TRUE(application.Minimized());
    EXPECT_FALSE(IsWindowVisible(form));
    application.Restore();
    EXPECT_FALSE(application.Minimized());
    EXPECT_TRUE(IsWindowVisible(owner));
    EXPECT_TRUE(IsWindowVisible(form));
    DestroyWindow(form);
}

TEST_F(ToolkitTest, TitleIsTheCaptionOfTheTaskbarEntry) {
    char caption[64] = {};
    GetWindowTextA(reinterpret_cast<HWND>(application.Handle()), caption, sizeof caption);
    EXPECT_STREQ(caption, kToolkitTestTitle);
}

TEST_F(ToolkitTest, ProcessMessagesHandlesEveryWaitingMessageAndReturns) {
    FailingWindow window([] {});
    for (int i = 0; i < 3; ++i) {
        PostMessageA(window.Handle(), FailingWindow::kWork, 0, 0);
    }
    application.ProcessMessages();
    EXPECT_EQ(window.worked, 3);
    EXPECT_FALSE(application.Terminated());
}

TEST_F(ToolkitTest, RunHandlesMessagesUntilTerminate) {
    FailingWindow window([this] { application.Terminate(); });
    PostMessageA(window.Handle(), FailingWindow::kWork, 0, 0);
    PostMessageA(window.Handle(), FailingWindow::kFail, 0, 0);
    application.Run();
    EXPECT_EQ(window.worked, 1);
    EXPECT_TRUE(application.Terminated());
}

}  // namespace
