// The toolkit's thread class: the hand-over to the user-interface thread.
#include "toolkit/Thread.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "support/win32/MessagePump.h"
#include "support/win32/ToolkitFixtures.h"

namespace {

using testing_support::Milliseconds;
using testing_support::PumpUntil;
using testing_support::ToolkitTest;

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
