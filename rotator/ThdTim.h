// The threaded timer: a component that raises OnTimer on the user-interface thread, clocked by a thread of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "toolkit/Component.h"
#include "toolkit/Thread.h"

namespace rotator {

using toolkit::TThreadPriority;

class TTimerThread;

// Raises OnTimer every Interval milliseconds. The worker sleeps, hands the tick over to the user-interface
// thread and waits there until the handler has returned, so ticks never overlap and never pile up; a slow
// handler delays the next tick. The worker runs exactly while Interval is not 0, Enabled is true and OnTimer is
// assigned. Every operation belongs to the user-interface thread.
class TThreadedTimer : public toolkit::TComponent {
public:
    explicit TThreadedTimer(toolkit::TComponent* AOwner);
    // Returns promptly even during a long sleep; no tick comes afterwards, not even one already handed over.
    ~TThreadedTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Milliseconds; a sleep under way keeps its length, the next one takes the new value. 0 stops the ticks,
    // 4294967295 sleeps without end.
    std::uint32_t Interval() const { return interval_.load(); }
    void SetInterval(std::uint32_t interval);
    const toolkit::TNotifyEvent& OnTimer() const { return onTimer_; }
    // Unlike the other writers it acts even when given the handler it already has.
    void SetOnTimer(toolkit::TNotifyEvent onTimer);
    TThreadPriority ThreadPriority() const { return threadPriority_; }
    // Takes effect on the worker at once, in whatever state it is.
    void SetThreadPriority(TThreadPriority priority);

    const TTimerThread& Worker() const { return *worker_; }

protected:
    // Raises OnTimer; a descendant may raise it otherwise.
    virtual void FireTimer();

private:
    friend class TTimerThread;

    // Holds the worker, then releases it when, and only when, the three conditions for ticks hold.
    void UpdateWorker();

    bool enabled_ = true;
    // Read by the worker at the start of each sleep, so it crosses between the threads whole.
    std::atomic<std::uint32_t> interval_{1000};
    toolkit::TNotifyEvent onTimer_;
    std::unique_ptr<TTimerThread> worker_;
    TThreadPriority threadPriority_ = toolkit::tpNormal;
};

// The clock of one timer: sleeps for the interval, then hands the tick over, until it is asked to end.
class TTimerThread : public toolkit::TThread {
public:
    explicit TTimerThread(TThreadedTimer& ownerTimer);
    ~TTimerThread() override;

    // Runs on the user-interface thread for each tick.
    void DoTimer();

protected:
    void Execute() override;

private:
    TThreadedTimer& OwnerTimer;
};

}  // namespace rotator
