// The rotation's clock: the threaded timer's rules over Qt's event loop, without a thread of its own.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <optional>

namespace qtrotator {

// Emits tick every interval milliseconds while enabled. A wait under way keeps its end when the timer is switched
// off and on again (a tick comes at once if that end has passed), a new interval governs the next wait, 0 stops
// the ticks, and the next wait begins only once the tick's handlers have returned.
class RotationTimer : public QObject {
    Q_OBJECT

public:
    explicit RotationTimer(QObject* parent);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    void setInterval(std::uint32_t milliseconds);

Q_SIGNALS:
    void tick();

private:
    using Clock = std::chrono::steady_clock;

    // Arms the Qt timer for the wait under way, or begins a new one, when the ticks may come.
    void update();
    void onTimeout();

    QTimer timer_;
    bool enabled_ = true;
    bool ticking_ = false;
    std::uint32_t interval_ = 1000;
    std::optional<Clock::time_point> waitEnd_;
};

}  // namespace qtrotator
