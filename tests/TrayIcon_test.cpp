// The tray icon, driven in a host program the way the shell drives it: its callback messages with the mouse
// messages of the icon, the session's end, a restarted taskbar; its events, records, popup menu and hooks.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, on which it builds.
#include <shellapi.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/TempDir.h"
#include "support/win32/BoxReader.h"
#include "support/win32/TrayHostCommands.h"
#include "support/win32/TrayHostRun.h"

namespace {

using Milliseconds = std::chrono::milliseconds;
using testing_support::ParseRecord;
using testing_support::Record;
using testing_support::TrayHostCommand;
using testing_support::TrayHostRun;

constexpr auto kPatience = Milliseconds(20000);

// Whether the shell has an icon of that window, asked as a modification that changes nothing.
bool ShellHasIcon(std::uint32_t window) {
    NOTIFYICONDATAA probe = {};
    probe.cbSize = NOTIFYICONDATAA_V1_SIZE;
    probe.hWnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    return Shell_NotifyIconA(NIM_MODIFY, &probe) != FALSE;
}

// The cursor's position as the host's events report it, "x y".
std::string CursorText() {
    POINT at{};
    GetCursorPos(&at);
    return std::to_string(at.x) + " " + std::to_string(at.y);
}

struct MouseCase {
    const char* name;
    int keys;  // as TrayHostCommand::kKeys takes them
    std::vector<UINT> mouseMessages;
    std::vector<std::string> events;  // "@" stands for the cursor position
};

class Mouse : public ::testing::TestWithParam<MouseCase> {};

TEST_P(Mouse, RaisesTheEventsOfTheMessageTableInOrderWithButtonAndShift) {
    const MouseCase& c = GetParam();
    TrayHostRun host(ORVO_TRAY_HOST);
    Record record = host.Create("Tray");
    host.Send(TrayHostCommand::kKeys, "", std::to_string(c.keys));
    SetCursorPos(321, 234);
    const std::string at = CursorText();
    std::vector<std::string> events;
    for (UINT mouseMessage : c.mouseMessages) {
        EXPECT_EQ(host.Callback(record.hWnd, mouseMessage), 0);
        for (std::string& line : host.TakeLines()) {
            events.push_back(std::move(line));
        }
    }
    std::vector<std::string> expected;
    for (std::string event : c.events) {
        std::size_t mark = event.find('@');
        expected.push_back(mark == std::string::npos ? "Tray " + event : "Tray " + event.replace(mark, 1, at));
    }
    // The position is the cursor's when each message is handled; it holds still unless something else moved it.
    if (CursorText() == at) {
        EXPECT_EQ(events, expected);
    } else {
        EXPECT_EQ(events.size(), expected.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    TrayIcon, Mouse,
    ::testing::Values(
        MouseCase{"LeftClick", 0, {WM_LBUTTONDOWN, WM_LBUTTONUP}, {"MouseDown 0 8 @", "Click", "MouseUp 0 8 @"}},
        MouseCase{"LeftDoubleClickGivesOneClickThenTheDoubleClick",
                  0,
                  {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP},
                  {"MouseDown 0 8 @", "Click", "MouseUp 0 8 @", "DblClick", "MouseUp 0 8 @"}},
        MouseCase{"ReleaseWithoutAPressIsNoClick", 0, {WM_LBUTTONUP}, {"MouseUp 0 8 @"}},
        MouseCase{"APressThatEndedElsewhereStillMakesTheNextReleaseAClick",
                  0,
                  {WM_LBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONUP},
                  {"MouseDown 0 8 @", "MouseUp 1 16 @", "Click", "MouseUp 0 8 @"}},
        MouseCase{"RightButtonWithoutAMenu", 0, {WM_RBUTTONDOWN, WM_RBUTTONUP}, {"MouseDown 1 16 @", "MouseUp 1 16 @"}},
        MouseCase{"MiddleButton", 0, {WM_MBUTTONDOWN, WM_MBUTTONUP}, {"MouseDown 2 32 @", "MouseUp 2 32 @"}},
        MouseCase{"RightAndMiddleDoubleClicksAreDoubleClicksToo",
                  0,
                  {WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK},
                  {"DblClick", "DblClick"}},
        MouseCase{
            "KeysJoinTheButtonInShift", 7, {WM_LBUTTONDOWN, WM_RBUTTONUP}, {"MouseDown 0 15 @", "MouseUp 1 23 @"}},
        MouseCase{"EachKeyHasItsBit", 2, {WM_MBUTTONDOWN}, {"MouseDown 2 34 @"}},
        MouseCase{"AMoveCarriesTheKeysButNeverAButton", 13, {WM_MOUSEMOVE}, {"MouseMove 5 @"}},
        MouseCase{"OtherCallbackValuesDoNothing", 0, {0, WM_KEYDOWN, WM_MOUSEWHEEL, WM_USER}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrayIconRecord, AtCreationCarriesTheApplicationsIconAndTitle) {
    TrayHostRun host(ORVO_TRAY_HOST);
    Record record = host.Create("Tray");
    EXPECT_EQ(record.size, 88u);
    EXPECT_EQ(record.cbSize, 88u);
    EXPECT_TRUE(IsWindow(TrayHostRun::Window(record.hWnd)));
    EXPECT_EQ(record.uID, 0u);
    EXPECT_EQ(record.uFlags, 7u);
    EXPECT_EQ(record.uCallbackMessage, 1025u);
    EXPECT_EQ(record.hIcon, host.ApplicationIcon());
    EXPECT_EQ(record.szTip, "Tray Host");
    EXPECT_TRUE(ShellHasIcon(record.hWnd));
}

TEST(TrayIconRefused, ConstructionFailsWithOutOfResourcesAndGivesBackWhatItTook) {
    testing_support::TempDir folder;
    testing_support::ProgramResult result = testing_support::RunProgram(ORVO_REFUSED_TRAY_HOST, folder.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, (std::vector<testing_support::Box>{
                                {"Application Error",
                                 "Exception EOutOfResources in module RefusedTrayHost.exe.\rCannot create shell "
                                 "notification icon.",
                                 "error"}}));
}

TEST(TrayIconRecord, WithNoApplicationTitleTheIconGoesWithoutATip) {
    TrayHostRun host(ORVO_TRAY_HOST);
    host.Send(TrayHostCommand::kTitle, "", "");
    Record record = host.Create("Tray");
    EXPECT_EQ(record.uFlags, 3u);
    EXPECT_EQ(record.szTip, "");
    EXPECT_TRUE(ShellHasIcon(record.hWnd));
}

struct WriterStep {
    TrayHostCommand command;
    std::string argument;
    std::uint32_t flags;
    std::string tip;
    bool otherIcon;
    std::vector<std::string> logged;  // what the writer logs besides the record
};

TEST(TrayIconRecord, AfterEachWriterHoldsWhatItWroteAndGoesToTheShellOnlyOnAChange) {
    const std::string seventy(70, 'h');
    const std::vector<WriterStep> steps = {
        {TrayHostCommand::kHint, seventy, 7, seventy.substr(0, 63), false, {"Tray Refresh", "Tray Hint 70"}},
        {TrayHostCommand::kHint, seventy, 7, seventy.substr(0, 63), false, {"Tray Hint 70"}},
        {TrayHostCommand::kHint, "", 3, "", false, {"Tray Refresh", "Tray Hint 0"}},
        {TrayHostCommand::kHint, "", 3, "", false, {"Tray Hint 0"}},
        {TrayHostCommand::kHint, "Orvo95+", 7, "Orvo95+", false, {"Tray Refresh", "Tray Hint 7"}},
        {TrayHostCommand::kIcon, "other", 7, "Orvo95+", true, {"Tray Refresh"}},
        {TrayHostCommand::kIcon, "own", 7, "Orvo95+", true, {}},
    };
    TrayHostRun host(ORVO_TRAY_HOST);
    Record record = host.Create("Tray");
    for (const WriterStep& step : steps) {
        SCOPED_TRACE("writing \"" + step.argument + "\"");
        std::vector<std::string> logged = host.Send(step.command, "Tray", step.argument);
        ASSERT_FALSE(logged.empty());
        Record written = ParseRecord(logged.back().substr(std::string("Tray Record ").size()));
        logged.pop_back();
        EXPECT_EQ(logged, step.logged);
        EXPECT_EQ(written.cbSize, 88u);
        EXPECT_EQ(written.hWnd, record.hWnd);
        EXPECT_EQ(written.uFlags, step.flags);
        EXPECT_EQ(written.szTip, step.tip);
        EXPECT_TRUE(written.tipTerminated);
        EXPECT_EQ(written.hIcon, step.otherIcon ? host.OtherIcon() : host.ApplicationIcon());
    }
}

TEST(TrayIconMessages, SessionEndTaskbarRestartAndAnyOtherMessage) {
    TrayHostRun host(ORVO_TRAY_HOST);
    Record record = host.Create("Tray");
    EXPECT_EQ(host.SendToTray(record.hWnd, WM_QUERYENDSESSION, 0, 0), 1);
    EXPECT_EQ(host.SendToTray(record.hWnd, WM_ENDSESSION, 0, 0), 0);
    EXPECT_TRUE(ShellHasIcon(record.hWnd));
    EXPECT_EQ(host.TakeLines(), std::vector<std::string>{});
    EXPECT_EQ(host.SendToTray(record.hWnd, WM_ENDSESSION, 1, 0), 0);
    EXPECT_EQ(host.TakeLines(), std::vector<std::string>{"Tray Remove"});
    EXPECT_FALSE(ShellHasIcon(record.hWnd));
    host.SendToTray(record.hWnd, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_TRUE(ShellHasIcon(record.hWnd));
    // Not even closing reaches the system's default handling, which would destroy the window.
    EXPECT_EQ(host.SendToTray(record.hWnd, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(TrayHostRun::Window(record.hWnd)));
    EXPECT_EQ(host.TakeLines(), std::vector<std::string>{});
}

// A change of the screen's dpi is told to the icon's window as Windows tells it; each time the program's small icon
// is then loaded in the image drawn for the new dpi's size, not in the first one loaded. Wine changes no dpi while
// programs run and sends no such message itself, so here the test sends it.
TEST(TrayIconMessages, ADpiChangeIsToldAndTheSmallIconLoadedForIt) {
    TrayHostRun host(ORVO_TRAY_HOST);
    Record record = host.Create("Tray");
    for (const auto& [dpi, side] : {std::pair{192, 32}, std::pair{120, 20}, std::pair{144, 24}, std::pair{96, 16}}) {
        // The suggested frame of a window in view stays out: the icon's window is never in view.
        EXPECT_EQ(host.SendToTray(record.hWnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), 0), 0);
        EXPECT_EQ(host.TakeLines(),
                  std::vector<std::string>{"Tray DpiChanged " + std::to_string(dpi) + " " + std::to_string(side)});
    }
}

struct PopupCase {
    const char* name;
    bool minimized;  // or minimized and restored again, which shows the application window
    bool withMenu;
    bool opens;
};

class Popup : public ::testing::TestWithParam<PopupCase> {};

TEST_P(Popup, OpensOnARightPressOnlyWithAMenuWhileTheApplicationWindowIsHidden) {
    const PopupCase& c = GetParam();
    TrayHostRun host(ORVO_TRAY_HOST);
    Record record = host.Create("Tray");
    host.Send(TrayHostCommand::kPopup, "Tray", c.withMenu ? "on" : "off");
    EXPECT_EQ(host.Send(TrayHostCommand::kMinimize, ""), std::vector<std::string>{"Tray Minimize"});
    if (!c.minimized) {
        EXPECT_EQ(host.Send(TrayHostCommand::kRestore, ""), std::vector<std::string>{"Tray Restore"});
    }
    EXPECT_EQ(IsWindowVisible(host.ApplicationWindow()) != FALSE, !c.minimized);
    // Away from the middle of the screen, where other tests read their boxes.
    SetCursorPos(120, 330);
    POINT at{};
    GetCursorPos(&at);
    // Posted, as the menu keeps the host busy until it closes; the marker waits in the queue behind the press.
    PostMessageA(TrayHostRun::Window(record.hWnd), testing_support::kTrayCallbackMessage, 0, WM_RBUTTONDOWN);
    PostMessageA(host.Control(), testing_support::kTrayHostMarkerMessage, 1, 0);
    std::vector<std::string> lines = host.WaitForLines(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, std::string("Tray MouseDown 1 16").size()), "Tray MouseDown 1 16");
    // Messages that were waiting are handled before the menu opens.
    EXPECT_EQ(lines[1], "Marker 1 menu=0");
    HWND menu = nullptr;
    if (c.opens) {
        const auto end = std::chrono::steady_clock::now() + kPatience;
        while (menu == nullptr && std::chrono::steady_clock::now() < end) {
            menu = testing_support::FindProcessWindow(host.ProcessId(), "#32768");
            std::this_thread::sleep_for(Milliseconds(20));
        }
        ASSERT_NE(menu, nullptr);
        RECT place{};
        GetWindowRect(menu, &place);
        POINT now{};
        GetCursorPos(&now);
        if (now.x == at.x && now.y == at.y) {
            EXPECT_EQ(place.left, at.x);
            EXPECT_EQ(place.top, at.y);
        }
        host.Send(TrayHostCommand::kEndMenu, "");
    } else {
        // The marker is handled after the press's handler has returned, so a menu would be open by now.
        EXPECT_EQ(testing_support::FindProcessWindow(host.ProcessId(), "#32768"), nullptr);
    }
    // The host takes commands again once the menu is closed.
    host.Send(TrayHostCommand::kRecord, "Tray");
}

INSTANTIATE_TEST_SUITE_P(TrayIcon, Popup,
                         ::testing::Values(PopupCase{"HiddenWithMenu", true, true, true},
                                           PopupCase{"ShownWithMenu", false, true, false},
                                           PopupCase{"HiddenWithoutMenu", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrayIconHooks, MinimizeHidesTheApplicationWindowAndRestoreShowsIt) {
    TrayHostRun host(ORVO_TRAY_HOST);
    host.Create("Tray");
    EXPECT_EQ(host.Send(TrayHostCommand::kMinimize, ""), std::vector<std::string>{"Tray Minimize"});
    EXPECT_FALSE(IsWindowVisible(host.ApplicationWindow()));
    EXPECT_EQ(host.Send(TrayHostCommand::kRestore, ""), std::vector<std::string>{"Tray Restore"});
    EXPECT_TRUE(IsWindowVisible(host.ApplicationWindow()));
    EXPECT_FALSE(IsIconic(host.ApplicationWindow()));
}

TEST(TrayIconHooks, DestructionRemovesTheIconAndGivesTheHooksBack) {
    TrayHostRun host(ORVO_TRAY_HOST);
    Record record = host.Create("Tray");
    EXPECT_EQ(host.Send(TrayHostCommand::kDestroy, "Tray"), std::vector<std::string>{"Tray Destroyed"});
    EXPECT_FALSE(ShellHasIcon(record.hWnd));
    EXPECT_FALSE(IsWindow(TrayHostRun::Window(record.hWnd)));
    EXPECT_EQ(host.Send(TrayHostCommand::kMinimize, ""), std::vector<std::string>{});
    // Minimized, but no tray icon took the taskbar entry away.
    EXPECT_TRUE(IsWindowVisible(host.ApplicationWindow()));
    EXPECT_EQ(host.Send(TrayHostCommand::kRestore, ""), std::vector<std::string>{});
}

TEST(TrayIconHooks, TheSecondTrayIconTakesTheHooksAndKeepsThemWhenTheFirstGoes) {
    TrayHostRun host(ORVO_TRAY_HOST);
    host.Create("First");
    host.Create("Second");
    EXPECT_EQ(host.Send(TrayHostCommand::kMinimize, ""), std::vector<std::string>{"Second Minimize"});
    EXPECT_EQ(host.Send(TrayHostCommand::kRestore, ""), std::vector<std::string>{"Second Restore"});
    host.Send(TrayHostCommand::kDestroy, "First");
    EXPECT_EQ(host.Send(TrayHostCommand::kMinimize, ""), std::vector<std::string>{"Second Minimize"});
    EXPECT_EQ(host.Send(TrayHostCommand::kRestore, ""), std::vector<std::string>{"Second Restore"});
    host.Send(TrayHostCommand::kDestroy, "Second");
    EXPECT_EQ(host.Send(TrayHostCommand::kMinimize, ""), std::vector<std::string>{});
}

}  // namespace
