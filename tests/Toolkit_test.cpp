// The window toolkit: ownership, the error box and the last resort, the application's hooks and message loop,
// popup menus and the thread class's hand-over.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "support/Win32Testing.h"
#include "toolkit/Application.h"
#include "toolkit/Component.h"
#include "toolkit/Controls.h"
#include "toolkit/Errors.h"
#include "toolkit/Menus.h"
#include "toolkit/Thread.h"
#include "toolkit/Window.h"

namespace {

using testing_support::Box;
using testing_support::BoxAnswerer;
using testing_support::Milliseconds;
using testing_support::PumpUntil;
using toolkit::TComponent;

constexpr char kTitle[] = "Toolkit Test";

class ToolkitTest : public ::testing::Test {
protected:
    ToolkitTest() { application.SetTitle(kTitle); }
    toolkit::TApplication application;
};

// A component that notes its destruction by name.
class Noted : public TComponent {
public:
    Noted(TComponent* owner, std::string name, std::vector<std::string>& log)
        : TComponent(owner), name_(std::move(name)), log_(log) {}
    ~Noted() override { log_.push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

struct OwnershipCase {
    const char* name;
    // Each component as "name" (owned by the root) or "name<parent" (owned by an earlier component).
    std::vector<std::string> created;
    std::vector<std::string> destroyedFirst;
    std::vector<std::string> expected;
};

class Ownership : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(Ownership, OwnerDestroysWhatItStillOwnsLastCreatedFirst) {
    const OwnershipCase& c = GetParam();
    std::vector<std::string> log;
    auto root = std::make_unique<TComponent>(nullptr);
    std::map<std::string, Noted*> made;
    for (const std::string& entry : c.created) {
        std::size_t mark = entry.find('<');
        TComponent* owner = mark == std::string::npos ? root.get() : made.at(entry.substr(mark + 1));
        std::string name = entry.substr(0, mark);
        made[name] = new Noted(owner, name, log);
    }
    for (const std::string& name : c.destroyedFirst) {
        delete made.at(name);
    }
    root.reset();
    EXPECT_EQ(log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Components, Ownership,
    ::testing::Values(OwnershipCase{"ThreeInOrder", {"A", "B", "C"}, {}, {"C", "B", "A"}},
                      OwnershipCase{"OneDestroyedEarlyLeavesItsOwner", {"A", "B", "C"}, {"B"}, {"B", "C", "A"}},
                      OwnershipCase{
                          "OwnedByOwnedGoWithTheirOwner", {"A", "A1<A", "A2<A", "B"}, {}, {"B", "A", "A2", "A1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A message window whose handler fails as told for one private message.
class FailingWindow {
public:
    static constexpr UINT kFail = WM_APP + 7;
    static constexpr UINT kWork = WM_APP + 8;

    explicit FailingWindow(std::function<void()> failure)
        : window_([this, failure](toolkit::TMessage& message) {
              if (message.Msg == kFail) {
                  failure();
              } else if (message.Msg == kWork) {
                  ++worked;
                  message.Result = 42;
              } else {
                  window_.Default(message);
              }
          }) {}

    HWND Handle() const { return reinterpret_cast<HWND>(window_.Handle()); }
    int worked = 0;

private:
    toolkit::TMessageWindow window_;
};

struct ErrorBoxCase {
    const char* name;
    std::function<void()> failure;
    std::string text;
};

class ErrorBox : public ToolkitTest, public ::testing::WithParamInterface<ErrorBoxCase> {};

TEST_P(ErrorBox, ShowsTheErrorWithAFullStopUnderTheTitleAndTheProgramGoesOn) {
    FailingWindow window(GetParam().failure);
    testing_support::BoxPlacer placer(testing_support::ScreenCorner::kTopRight);
    BoxAnswerer answerer;
    EXPECT_EQ(SendMessageA(window.Handle(), FailingWindow::kFail, 0, 0), 0);
    std::optional<Box> box = answerer.Answered();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(*box, (Box{kTitle, GetParam().text, "error"}));
    EXPECT_EQ(SendMessageA(window.Handle(), FailingWindow::kWork, 0, 0), 42);
    EXPECT_EQ(window.worked, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, ErrorBox,
    ::testing::Values(ErrorBoxCase{"StandardError", [] { throw std::runtime_error("Handler failed"); },
                                   "Handler failed."},
                      ErrorBoxCase{"ToolkitError", [] { throw toolkit::EOutOfResources("No room"); }, "No room."},
                      ErrorBoxCase{"ErrorOfNoKnownKind", [] { throw 7; }, "An error of unknown kind occurred."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LastResort, ShowsKindModuleAndMessageThenEndsTheProgramWithExitCode1) {
    testing_support::TempDir folder;
    testing_support::ProgramResult result =
        testing_support::RunProgram(ORVO_TIMER_HOST, folder.Path(), {{"ORVO_TIMER_HOST_MODE", "main-throws"}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes,
              (std::vector<Box>{{"Application Error",
                                 "Exception EOutOfResources in module TimerHost.exe.\rNothing left.", "error"}}));
}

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

// A control's place in its form's client area.
RECT PlaceInForm(HWND control, HWND form) {
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

LONG FontHeight(HWND control) {
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
}

TEST_F(ToolkitTest, AFormMovedToAScreenOfAnotherDpiLaysItselfOutAgainAtThatDpi) {
    toolkit::TFormDescription description;
    description.ClassName = "TDpiForm";
    description.ClientWidth = 200;
    description.ClientHeight = 100;
    auto* form = new toolkit::TForm(&application, description);
    auto* label = new toolkit::TLabel(form, "Label1", {8, 8, 40, 13}, "A label");
    auto* button = new toolkit::TButton(form, "Button1", {8, 40, 75, 25}, "Ok");
    HWND window = reinterpret_cast<HWND>(form->Handle());
    HWND buttonWindow = reinterpret_cast<HWND>(button->Handle());
    HWND labelWindow = reinterpret_cast<HWND>(label->Handle());
    const int startDpi = form->Scale(96);

    for (int dpi : {192, 144, startDpi}) {
        RECT suggested{30, 40, 500, 400};
        SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(form->Scale(96), dpi);
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, MulDiv(200, dpi, 96)) << dpi;
        EXPECT_EQ(client.bottom, MulDiv(100, dpi, 96)) << dpi;
        RECT place;
        GetWindowRect(window, &place);
        EXPECT_EQ(place.left, 30);
        EXPECT_EQ(place.top, 40);
        const RECT buttonPlace = PlaceInForm(buttonWindow, window);
        EXPECT_EQ(buttonPlace.left, MulDiv(8, dpi, 96));
        EXPECT_EQ(buttonPlace.top, MulDiv(40, dpi, 96));
        EXPECT_EQ(buttonPlace.right - buttonPlace.left, MulDiv(75, dpi, 96));
        EXPECT_EQ(buttonPlace.bottom - buttonPlace.top, MulDiv(25, dpi, 96));
        EXPECT_EQ(FontHeight(buttonWindow), -MulDiv(8, dpi, 72));
        EXPECT_EQ(FontHeight(labelWindow), -MulDiv(8, dpi, 72));
        EXPECT_EQ(PlaceInForm(labelWindow, window).left, MulDiv(8, dpi, 96));
    }
    delete form;
}

TEST_F(ToolkitTest, TitleIsTheCaptionOfTheTaskbarEntry) {
    char caption[64] = {};
    GetWindowTextA(reinterpret_cast<HWND>(application.Handle()), caption, sizeof caption);
    EXPECT_STREQ(caption, kTitle);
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

// What a popup menu showed, read from inside this process while it was open.
struct MenuSeen {
    std::vector<std::string> items;  // "-" for a separator, a leading "*" for a check mark
    RECT place{};
};

// Reads the open popup menu of this process on another thread, then sends it the keys.
class MenuReader {
public:
    explicit MenuReader(std::vector<WPARAM> keys) : reader_([this, keys] { Read(keys); }) {}
    ~MenuReader() {
        if (reader_.joinable()) {
            reader_.join();
        }
    }

    MenuSeen Finish() {
        reader_.join();
        return seen_;
    }

private:
    void Read(const std::vector<WPARAM>& keys) {
        HWND menuWindow = nullptr;
        for (int wait = 0; wait < 1000 && menuWindow == nullptr; ++wait) {
            menuWindow = testing_support::FindProcessWindow(GetCurrentProcessId(), "#32768");
            std::this_thread::sleep_for(Milliseconds(20));
        }
        if (menuWindow == nullptr) {
            return;
        }
        GetWindowRect(menuWindow, &seen_.place);
        auto menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            seen_.items.push_back((state & MF_SEPARATOR) ? "-" : std::string(state & MF_CHECKED ? "*" : "") + text);
        }
        for (WPARAM key : keys) {
            PostMessageA(menuWindow, WM_KEYDOWN, key, 0);
        }
    }

    MenuSeen seen_;
    std::thread reader_;
};

class PopupMenuTest : public ToolkitTest {
protected:
    PopupMenuTest() : menu(nullptr) {
        for (const char* caption : {"One", "-", "Two", "Three"}) {
            auto* item = new toolkit::TMenuItem(&menu);
            item->SetCaption(caption);
            item->OnClick = {this, [this, caption](TComponent* sender) {
                                 clicked += caption;
                                 senderWasItem = senderWasItem && dynamic_cast<toolkit::TMenuItem*>(sender);
                                 menuOpenAtClick = menuOpenAtClick ||
                                                   testing_support::FindProcessWindow(GetCurrentProcessId(), "#32768");
                             }};
        }
        static_cast<toolkit::TMenuItem*>(menu.Components(2))->SetChecked(true);
    }

    // Whether a null message waits for the application window.
    bool NullMessageWaits() {
        MSG message;
        bool found = false;
        while (PeekMessageA(&message, reinterpret_cast<HWND>(application.Handle()), 0, 0, PM_REMOVE)) {
            found = found || message.message == WM_NULL;
        }
        return found;
    }

    toolkit::TPopupMenu menu;
    std::string clicked;
    bool senderWasItem = true;
    bool menuOpenAtClick = false;
};

TEST_F(PopupMenuTest, ShowsItsItemsWithCheckMarksAndClicksTheOneChosenAfterItHasClosed) {
    MenuReader reader({VK_DOWN, VK_DOWN, VK_RETURN});
    menu.Popup(200, 200);
    MenuSeen seen = reader.Finish();
    EXPECT_EQ(seen.items, (std::vector<std::string>{"One", "-", "*Two", "Three"}));
    EXPECT_EQ(clicked, "Two");
    EXPECT_TRUE(senderWasItem);
    EXPECT_FALSE(menuOpenAtClick);
    EXPECT_TRUE(NullMessageWaits());
}

struct AlignmentCase {
    const char* name;
    toolkit::TPopupAlignment alignment;
    // Where the point lies across the menu: 0 its left edge, 1 its middle, 2 its right edge.
    int across;
};

class PopupAlignment : public PopupMenuTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(PopupAlignment, PutsTheMenuAtThePointAsItsAlignmentSaysAndClicksNothingOnEscape) {
    menu.SetAlignment(GetParam().alignment);
    MenuReader reader({VK_ESCAPE});
    menu.Popup(200, 200);
    MenuSeen seen = reader.Finish();
    EXPECT_EQ(seen.place.top, 200);
    int across = seen.place.left + (seen.place.right - seen.place.left) * GetParam().across / 2;
    EXPECT_NEAR(across, 200, 1);
    EXPECT_EQ(clicked, "");
    EXPECT_TRUE(NullMessageWaits());
}

INSTANTIATE_TEST_SUITE_P(Menus, PopupAlignment,
                         ::testing::Values(AlignmentCase{"Left", toolkit::paLeft, 0},
                                           AlignmentCase{"Center", toolkit::paCenter, 1},
                                           AlignmentCase{"Right", toolkit::paRight, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A thread that hands one method over and notes what came back.
class HandingThread : public toolkit::TThread {
public:
    explicit HandingThread(std::function<void()> method) : method_(std::move(method)) {}
    ~HandingThread() override {
        Terminate();
        WaitFor();
    }

    std::atomic<bool> done{false};
    std::string caught;

protected:
    void Execute() override {
        try {
            Synchronize(method_);
        } catch (const std::exception& error) {
            caught = error.what();
        }
        done = true;
    }

private:
    std::function<void()> method_;
};

TEST_F(ToolkitTest, HandOverRunsOnTheUserInterfaceThreadAndCarriesItsErrorBack) {
    DWORD ranOn = 0;
    HandingThread thread([&ranOn] {
        ranOn = GetCurrentThreadId();
        throw std::runtime_error("Failed on the user-interface thread");
    });
    thread.Release();
    ASSERT_TRUE(PumpUntil([&] { return thread.done.load(); }, Milliseconds(10000)));
    EXPECT_EQ(ranOn, GetCurrentThreadId());
    EXPECT_EQ(thread.caught, "Failed on the user-interface thread");
}

TEST_F(ToolkitTest, HandOverTakenUpWhileHeldWaitsForTheRelease) {
    int runs = 0;
    HandingThread thread([&runs] { ++runs; });
    thread.Release();
    // Give the thread time to post its hand-over, then hold it before this thread takes the message.
    Sleep(300);
    thread.Hold();
    testing_support::PumpMessages(Milliseconds(300));
    EXPECT_EQ(runs, 0);
    thread.Release();
    ASSERT_TRUE(PumpUntil([&] { return thread.done.load(); }, Milliseconds(10000)));
    EXPECT_EQ(runs, 1);
}

}  // namespace
