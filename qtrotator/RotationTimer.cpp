// The rotation's clock over a single-shot Qt timer that is armed anew for each wait.
#include "qtrotator/RotationTimer.h"

#include <algorithm>

namespace qtrotator {

namespace {

// A Qt timer counts in int milliseconds; longer waits are taken in pieces of this size.
constexpr std::chrono::milliseconds kLongestPiece{std::chrono::hours(24)};

}  // namespace

RotationTimer::RotationTimer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &RotationTimer::onTimeout);
    update();
}

void RotationTimer::setEnabled(bool enabled) {
    if (enabled != enabled_) {
        enabled_ = enabled;
        update();
    }
}

void RotationTimer::setInterval(std::uint32_t milliseconds) {
    if (milliseconds != interval_) {
        interval_ = milliseconds;
        update();
    }
}

void RotationTimer::update() {
    if (ticking_) {
        return;
    }
    if (!enabled_ || interval_ == 0) {
        timer_.stop();
        return;
    }
    const Clock::time_point now = Clock::now();
    if (!waitEnd_) {
        waitEnd_ = now + std::chrono::milliseconds(interval_);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*waitEnd_ - now);
    timer_.start(std::clamp(left, std::chrono::milliseconds(0), kLongestPiece));
}

void RotationTimer::onTimeout() {
    if (Clock::now() < *waitEnd_) {
        update();
        return;
    }
    waitEnd_.reset();
    ticking_ = true;
    Q_EMIT tick();
    ticking_ = false;
    update();
}

}  // namespace qtrotator
