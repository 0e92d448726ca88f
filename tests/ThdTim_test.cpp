// The threaded timer: the timing rules of ticks, holds and releases, the worker's priority, its destruction and
// an error in the tick handler.
#include "rotator/ThdTim.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "support/win32/BoxReader.h"
#include "support/win32/MessagePump.h"
#include "support/win32/OwnBoxes.h"
#include "toolkit/Application.h"
#include "toolkit/Messages.h"
#include "toolkit/win32/Handles.h"

namespace {

using Clock = std::chrono::steady_clock;
using rotator::TThreadedTimer;
using testing_support::Milliseconds;
using testing_support::PumpMessages;
using testing_support::PumpUntil;
using toolkit::TComponent;

// How far a tick may come before and after its moment and still count as on time: wide enough for a loaded
// machine, narrow enough to tell "at once" from "at the end of the sleep" when those lie 500 ms apart or more.
constexpr int kEarlyMs = 30;
constexpr int kLateMs = 300;

enum class Act { kAssignOnTimer, kReassignOnTimer, kClearOnTimer, kEnable, kDisable, kInterval, kPriority };

struct Action {
    Act act;
    std::uint32_t value = 0;
};

struct TimedAction {
    int atMs;  // from the start of the run
    Action action;
};

constexpr int kEveryTick = 0;

struct HandlerAction {
    int tick;  // 1 for the first tick, or kEveryTick
    std::vector<Action> actions;
    int busyMs = 0;  // how long the handler then keeps the user-interface thread
};

enum class Anchor { kStart, kPreviousTickEnd };

// When a tick should come: this many milliseconds after the start of the run, or after the return of the
// previous tick's handler.
struct Expected {
    Anchor anchor;
    int ms;
};

struct TimingCase {
    const char* name;
    std::uint32_t interval;  // written before anything else, while the worker is held since construction
    std::vector<TimedAction> steps;
    std::vector<HandlerAction> inHandler;
    std::vector<Expected> ticks;
    int runMs;  // how long ticks are counted
};

struct Tick {
    int startMs;
    int endMs;
};

class TimingRun {
public:
    explicit TimingRun(const TimingCase& c) : case_(c) {}

    std::vector<Tick> Run() {
        timer_ = std::make_unique<TThreadedTimer>(nullptr);
        timer_->SetInterval(case_.interval);
        start_ = Clock::now();
        for (const TimedAction& step : case_.steps) {
            PumpUntil([] { return false; }, Milliseconds(step.atMs - Now()));
            Apply(step.action);
        }
        PumpUntil([] { return false; }, Milliseconds(case_.runMs - Now()));
        timer_.reset();
        return ticks_;
    }

private:
    int Now() const {
        return static_cast<int>(std::chrono::duration_cast<Milliseconds>(Clock::now() - start_).count());
    }

    void OnTimer(TComponent* sender) {
        EXPECT_EQ(sender, timer_.get());
        Tick tick{Now(), 0};
        int number = static_cast<int>(ticks_.size()) + 1;
        for (const HandlerAction& inHandler : case_.inHandler) {
            if (inHandler.tick == number || inHandler.tick == kEveryTick) {
                for (const Action& action : inHandler.actions) {
                    Apply(action);
                }
                Sleep(static_cast<DWORD>(inHandler.busyMs));
            }
        }
        tick.endMs = Now();
        ticks_.push_back(tick);
    }

    void Apply(const Action& action) {
        switch (action.act) {
            case Act::kAssignOnTimer:
            case Act::kReassignOnTimer:
                timer_->SetOnTimer({this, &TimingRun::OnTimer});
                break;
            case Act::kClearOnTimer:
                timer_->SetOnTimer({});
                break;
            case Act::kEnable:
                timer_->SetEnabled(true);
                break;
            case Act::kDisable:
                timer_->SetEnabled(false);
                break;
            case Act::kInterval:
                timer_->SetInterval(action.value);
                break;
            case Act::kPriority:
                timer_->SetThreadPriority(static_cast<toolkit::TThreadPriority>(action.value));
                break;
        }
    }

    const TimingCase& case_;
    std::unique_ptr<TThreadedTimer> timer_;
    Clock::time_point start_;
    std::vector<Tick> ticks_;
};

std::string Describe(const std::vector<Tick>& ticks) {
    std::string text;
    for (const Tick& tick : ticks) {
        text += " [" + std::to_string(tick.startMs) + ".." + std::to_string(tick.endMs) + "]";
    }
    return text.empty() ? " none" : text;
}

class Timing : public ::testing::TestWithParam<TimingCase> {
protected:
    toolkit::TApplication application;
};

TEST_P(Timing, TicksComeInTheirNumberAndAtTheirMoments) {
    const TimingCase& c = GetParam();
    std::vector<Tick> ticks = TimingRun(c).Run();
    SCOPED_TRACE("ticks (ms from the start, handler begin..end):" + Describe(ticks));
    ASSERT_EQ(ticks.size(), c.ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        int anchor = c.ticks[i].anchor == Anchor::kStart ? 0 : ticks.at(i - 1).endMs;
        EXPECT_GE(ticks[i].startMs - anchor, c.ticks[i].ms - kEarlyMs) << "tick " << i + 1 << " too early";
        EXPECT_LE(ticks[i].startMs - anchor, c.ticks[i].ms + kLateMs) << "tick " << i + 1 << " too late";
    }
}

const Action kAssign{Act::kAssignOnTimer};
const Action kEnable{Act::kEnable};
const Action kDisable{Act::kDisable};
Action Interval(std::uint32_t ms) { return {Act::kInterval, ms}; }

INSTANTIATE_TEST_SUITE_P(
    ThreadedTimer, Timing,
    ::testing::Values(
        TimingCase{
            "WithoutOnTimerNothingTicks", 1000, {{0, kDisable}, {100, kEnable}, {200, Interval(300)}}, {}, {}, 1500},
        TimingCase{"FirstTickOneIntervalAfterAssigningThenEveryInterval",
                   1000,
                   {{0, kAssign}},
                   {},
                   {{Anchor::kStart, 1000}, {Anchor::kPreviousTickEnd, 1000}},
                   2600},
        TimingCase{"HeldSinceConstructionTheFirstSleepBeginsAtTheFirstRelease",
                   1000,
                   {{800, kAssign}},
                   {},
                   {{Anchor::kStart, 1800}},
                   2300},
        TimingCase{"IntervalWrittenInTheHandlerCountsFromItsReturn",
                   1000,
                   {{0, kAssign}},
                   {{1, {Interval(500)}, 400}},
                   {{Anchor::kStart, 1000}, {Anchor::kPreviousTickEnd, 500}},
                   2200},
        TimingCase{"IntervalWrittenDuringASleepGovernsTheNextSleep",
                   1000,
                   {{0, kAssign}, {300, Interval(400)}},
                   {},
                   {{Anchor::kStart, 1000}, {Anchor::kPreviousTickEnd, 400}},
                   1650},
        TimingCase{"ReleasedAfterTheSleepsEndTicksAtOnce",
                   1000,
                   {{0, kAssign}, {200, kDisable}, {1500, kEnable}},
                   {},
                   {{Anchor::kStart, 1500}},
                   2100},
        TimingCase{"ReleasedBeforeTheSleepsEndTicksAtThatEnd",
                   1000,
                   {{0, kAssign}, {200, kDisable}, {500, kEnable}},
                   {},
                   {{Anchor::kStart, 1000}},
                   1700},
        TimingCase{"HoldsDoNotAddUp",
                   1000,
                   {{0, kAssign}, {200, kDisable}, {400, Interval(600)}, {600, kEnable}},
                   {},
                   {{Anchor::kStart, 1000}, {Anchor::kPreviousTickEnd, 600}},
                   1900},
        TimingCase{"DisabledInTheHandlerNoMoreTicksAndEnablingStartsAFullSleep",
                   500,
                   {{0, kAssign}, {1500, kEnable}},
                   {{1, {kDisable}, 0}},
                   {{Anchor::kStart, 500}, {Anchor::kStart, 2000}},
                   2400},
        TimingCase{"IntervalZeroStopsTheTicksAndANewIntervalResumesThem",
                   400,
                   {{0, kAssign}, {1200, Interval(500)}},
                   {{1, {Interval(0)}, 0}},
                   {{Anchor::kStart, 400}, {Anchor::kStart, 1700}},
                   2100},
        TimingCase{"WritingCurrentValuesOrTheSameHandlerLeavesTheSleepAlone",
                   1000,
                   {{0, kAssign},
                    {300, kEnable},
                    {300, Interval(1000)},
                    {300, {Act::kPriority, toolkit::tpNormal}},
                    {500, {Act::kReassignOnTimer}}},
                   {},
                   {{Anchor::kStart, 1000}},
                   1700},
        TimingCase{"ClearingOnTimerHoldsTheWorker", 500, {{0, kAssign}, {200, {Act::kClearOnTimer}}}, {}, {}, 1300},
        TimingCase{"ASlowHandlerDelaysTheNextTickInsteadOfQueueingTicks",
                   200,
                   {{0, kAssign}},
                   {{kEveryTick, {}, 500}},
                   {{Anchor::kStart, 200}, {Anchor::kPreviousTickEnd, 200}, {Anchor::kPreviousTickEnd, 200}},
                   1900},
        TimingCase{"AnEndlessIntervalNeverTicks", 4294967295u, {{0, kAssign}}, {}, {}, 1200}),
    [](const auto& info) { return std::string(info.param.name); });

class ThreadedTimerTest : public ::testing::Test {
protected:
    toolkit::TApplication application;
};

struct DestructionCase {
    const char* name;
    std::uint32_t interval;
};

class Destruction : public ThreadedTimerTest, public ::testing::WithParamInterface<DestructionCase> {};

TEST_P(Destruction, DuringALongSleepReturnsPromptlyAndNoTickFollows) {
    int ticks = 0;
    auto timer = std::make_unique<TThreadedTimer>(nullptr);
    timer->SetInterval(GetParam().interval);
    timer->SetOnTimer({this, [&ticks](TComponent*) { ++ticks; }});
    PumpMessages(Milliseconds(200));
    const auto before = Clock::now();
    timer.reset();
    // Prompt against the sleep it cut short; a generous bound for a loaded machine.
    EXPECT_LT(Clock::now() - before, Milliseconds(2000));
    PumpMessages(Milliseconds(300));
    EXPECT_EQ(ticks, 0);
}

INSTANTIATE_TEST_SUITE_P(ThreadedTimer, Destruction,
                         ::testing::Values(DestructionCase{"OneMinute", 60000},
                                           DestructionCase{"Endless", 4294967295u}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThreadedTimerTest, DestructionDropsATickHandedOverButNotYetHandled) {
    int ticks = 0;
    auto timer = std::make_unique<TThreadedTimer>(nullptr);
    timer->SetInterval(100);
    timer->SetOnTimer({this, [&ticks](TComponent*) { ++ticks; }});
    // This thread takes no messages meanwhile, so the tick waits in its queue.
    Sleep(500);
    MSG waiting;
    ASSERT_TRUE(PeekMessageA(&waiting, nullptr, toolkit::kHandOverMessage, toolkit::kHandOverMessage, PM_NOREMOVE));
    timer.reset();
    PumpMessages(Milliseconds(300));
    EXPECT_EQ(ticks, 0);
}

TEST_F(ThreadedTimerTest, StartsWithItsDefaultsAndAHeldWorker) {
    TThreadedTimer timer(nullptr);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_FALSE(timer.OnTimer());
    EXPECT_EQ(timer.ThreadPriority(), toolkit::tpNormal);
}

// The priority Windows reports for the timer's worker thread.
int WorkerPriority(const TThreadedTimer& timer) {
    toolkit::KernelHandle thread(OpenThread(THREAD_QUERY_INFORMATION, FALSE, timer.Worker().ThreadId()));
    return GetThreadPriority(thread.Get());
}

struct PriorityCase {
    const char* name;
    toolkit::TThreadPriority priority;
    int windows;
};

class Priority : public ThreadedTimerTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(Priority, GivesTheWorkerItsWindowsPriorityBeforeItFirstRuns) {
    TThreadedTimer timer(nullptr);
    timer.SetThreadPriority(GetParam().priority);
    EXPECT_EQ(WorkerPriority(timer), GetParam().windows);
    EXPECT_EQ(timer.Worker().Priority(), GetParam().priority);
}

INSTANTIATE_TEST_SUITE_P(ThreadedTimer, Priority,
                         ::testing::Values(PriorityCase{"Idle", toolkit::tpIdle, THREAD_PRIORITY_IDLE},
                                           PriorityCase{"Lowest", toolkit::tpLowest, THREAD_PRIORITY_LOWEST},
                                           PriorityCase{"Lower", toolkit::tpLower, THREAD_PRIORITY_BELOW_NORMAL},
                                           PriorityCase{"Normal", toolkit::tpNormal, THREAD_PRIORITY_NORMAL},
                                           PriorityCase{"Higher", toolkit::tpHigher, THREAD_PRIORITY_ABOVE_NORMAL},
                                           PriorityCase{"Highest", toolkit::tpHighest, THREAD_PRIORITY_HIGHEST},
                                           PriorityCase{"TimeCritical", toolkit::tpTimeCritical,
                                                        THREAD_PRIORITY_TIME_CRITICAL}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThreadedTimerTest, PriorityWrittenAfterTheReleaseAndDuringATickTakesEffectAtOnce) {
    std::vector<int> seen;
    TThreadedTimer timer(nullptr);
    timer.SetInterval(200);
    // A form description assigns OnTimer, which releases the worker, before it lists ThreadPriority.
    timer.SetOnTimer({this, [&](TComponent*) {
                          seen.push_back(WorkerPriority(timer));
                          timer.SetThreadPriority(toolkit::tpHigher);
                          seen.push_back(WorkerPriority(timer));
                          timer.SetEnabled(false);
                      }});
    timer.SetThreadPriority(toolkit::tpLower);
    ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }, Milliseconds(5000)));
    EXPECT_EQ(seen, (std::vector<int>{THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL}));
}

// Shows a message box on this thread and closes it from another one after that long.
void ShowBoxFor(Milliseconds duration) {
    testing_support::BoxPlacer placer(testing_support::ScreenCorner::kTopRight);
    std::thread closer([duration] {
        std::this_thread::sleep_for(duration);
        HWND box = testing_support::FindProcessWindow(GetCurrentProcessId(), "#32770");
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    MessageBoxA(nullptr, "Waiting", "Timer Test", MB_OK);
    closer.join();
}

// Tests that show boxes on the screen.
using ThreadedTimerOnScreen = ThreadedTimerTest;

TEST_F(ThreadedTimerOnScreen, TicksAreHandledInsideAnotherCommandsMessageBox) {
    int ticks = 0;
    TThreadedTimer timer(nullptr);
    timer.SetInterval(100);
    timer.SetOnTimer({this, [&ticks](TComponent*) { ++ticks; }});
    ShowBoxFor(Milliseconds(1500));
    EXPECT_GE(ticks, 3);
}

TEST_F(ThreadedTimerOnScreen, NoTickComesInsideItsOwnHandler) {
    int ticks = 0;
    int deepest = 0;
    int depth = 0;
    TThreadedTimer timer(nullptr);
    timer.SetInterval(100);
    timer.SetOnTimer({this, [&](TComponent*) {
                          ++ticks;
                          deepest = std::max(deepest, ++depth);
                          if (ticks == 1) {
                              ShowBoxFor(Milliseconds(1000));
                          }
                          --depth;
                      }});
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; }, Milliseconds(5000)));
    EXPECT_EQ(deepest, 1);
}

TEST_F(ThreadedTimerOnScreen, AnErrorInTheTickHandlerEndsTheWorkerAndTheProgramWithExitCode1) {
    testing_support::TempDir folder;
    testing_support::ProgramResult result = testing_support::RunProgram(
        ORVO_TIMER_HOST, folder.Path(),
        {{"ORVO_TIMER_HOST_MODE", "tick-throws"}, {"ORVO_TIMER_HOST_LOG", folder.Path("ticks.txt")}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(
        result.boxes,
        (std::vector<testing_support::Box>{
            {"Application Error", "Exception runtime_error in module TimerHost.exe.\rTick handler failed.", "error"}}));
    // The box stayed open a while, time for many more ticks of 100 ms had the worker lived on.
    EXPECT_EQ(folder.Read("ticks.txt"), "tick\n");
}

}  // namespace
