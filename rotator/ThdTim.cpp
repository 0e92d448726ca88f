// The threaded timer: its writers, the worker's holds and releases, and the worker's loop.
#include "rotator/ThdTim.h"

#include <utility>

namespace rotator {

TThreadedTimer::TThreadedTimer(toolkit::TComponent* AOwner)
    : toolkit::TComponent(AOwner), worker_(std::make_unique<TTimerThread>(*this)) {
    worker_->SetPriority(threadPriority_);
}

TThreadedTimer::~TThreadedTimer() {
    SetEnabled(false);
    worker_->Terminate();
    worker_.reset();
}

void TThreadedTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    UpdateWorker();
}

void TThreadedTimer::SetInterval(std::uint32_t interval) {
    if (interval == interval_.load()) {
        return;
    }
    interval_.store(interval);
    UpdateWorker();
}

void TThreadedTimer::SetOnTimer(toolkit::TNotifyEvent onTimer) {
    onTimer_ = std::move(onTimer);
    UpdateWorker();
}

void TThreadedTimer::SetThreadPriority(TThreadPriority priority) {
    if (priority == threadPriority_) {
        return;
    }
    threadPriority_ = priority;
    worker_->SetPriority(priority);
    UpdateWorker();
}

void TThreadedTimer::FireTimer() {
    if (onTimer_) {
        onTimer_(this);
    }
}

void TThreadedTimer::UpdateWorker() {
    worker_->Hold();
    if (interval_.load() != 0 && enabled_ && onTimer_) {
        worker_->Release();
    }
}

TTimerThread::TTimerThread(TThreadedTimer& ownerTimer) : OwnerTimer(ownerTimer) {}

TTimerThread::~TTimerThread() {
    Terminate();
    WaitFor();
}

void TTimerThread::DoTimer() { OwnerTimer.FireTimer(); }

// The sleep ends early only for the end request, which also ends the loop. An exception from the tick's handler
// comes back out of Synchronize and ends the worker, and with it the program.
void TTimerThread::Execute() {
    while (Sleep(OwnerTimer.Interval())) {
        Synchronize([this] { DoTimer(); });
    }
}

}  // namespace rotator
