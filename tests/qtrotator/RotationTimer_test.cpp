// The Linux rotator's clock against the threaded timer's rules: the first tick, a wait kept across Auto off and on,
// an interval of 0, the next wait counted from the tick's end.
#include "qtrotator/RotationTimer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <vector>

namespace {

using qtrotator::RotationTimer;

// Runs the event loop for milliseconds.
void RunEvents(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

class RotationTimerTest : public testing::Test {
protected:
    // Records the moment of every tick, in milliseconds since the timer was made, and runs onTick after it.
    void Make(std::function<void(int)> onTick = {}) {
        timer_ = std::make_unique<RotationTimer>(nullptr);
        clock_.start();
        QObject::connect(timer_.get(), &RotationTimer::tick, [this, onTick] {
            ticks_.push_back(static_cast<int>(clock_.elapsed()));
            if (onTick) onTick(static_cast<int>(ticks_.size()));
        });
    }

    std::unique_ptr<RotationTimer> timer_;
    QElapsedTimer clock_;
    std::vector<int> ticks_;
};

TEST_F(RotationTimerTest, FirstTickASecondAfterItsMakingThenEveryInterval) {
    Make([this](int) { timer_->setInterval(300); });
    RunEvents(1700);
    ASSERT_EQ(ticks_.size(), 3u);
    EXPECT_NEAR(ticks_[0], 1000, 150);
    EXPECT_NEAR(ticks_[1], 1300, 150);
    EXPECT_NEAR(ticks_[2], 1600, 150);
}

TEST_F(RotationTimerTest, SwitchedOffAndOnTheWaitKeepsItsEnd) {
    Make([this](int) { timer_->setInterval(600); });
    RunEvents(1100);  // the first tick; the next wait ends at about 1600
    timer_->setEnabled(false);
    RunEvents(200);
    timer_->setEnabled(true);
    RunEvents(700);
    ASSERT_EQ(ticks_.size(), 2u);
    EXPECT_NEAR(ticks_[1], 1600, 150);
}

TEST_F(RotationTimerTest, SwitchedOnAfterTheWaitsEndTicksAtOnce) {
    Make();
    timer_->setEnabled(false);
    RunEvents(1300);
    EXPECT_TRUE(ticks_.empty());
    timer_->setEnabled(true);
    RunEvents(100);
    ASSERT_EQ(ticks_.size(), 1u);
    EXPECT_NEAR(ticks_[0], 1300, 100);
}

TEST_F(RotationTimerTest, IntervalZeroStopsTheTicksAndANewOneResumesThem) {
    Make([this](int) { timer_->setInterval(0); });
    RunEvents(1600);
    ASSERT_EQ(ticks_.size(), 1u);
    timer_->setInterval(200);
    RunEvents(300);
    ASSERT_EQ(ticks_.size(), 2u);
    EXPECT_NEAR(ticks_[1], 1800, 100);
}

TEST_F(RotationTimerTest, SwitchedOffInsideATickEnablingStartsAFullWait) {
    Make([this](int) { timer_->setEnabled(false); });
    RunEvents(1300);
    ASSERT_EQ(ticks_.size(), 1u);
    timer_->setEnabled(true);
    RunEvents(1200);
    ASSERT_EQ(ticks_.size(), 2u);
    EXPECT_NEAR(ticks_[1], 2300, 150);
}

TEST_F(RotationTimerTest, TheNextWaitCountsFromTheEndOfTheTick) {
    Make([this](int count) {
        timer_->setInterval(200);
        if (count == 1) RunEvents(300);  // a slow handler, such as a warning box left open
    });
    RunEvents(1700);
    ASSERT_GE(ticks_.size(), 2u);
    EXPECT_NEAR(ticks_[1] - ticks_[0], 500, 120);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
