// Waits until a tray can take the icon: a StatusNotifierWatcher with a registered host, or a time-out for XEmbed.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>

namespace qtrotator {

// Qt chooses between a StatusNotifierItem and an XEmbed icon once per process, at its first tray call: an icon
// made before the panel's watcher has a host would never reach it (and on Wayland there is no XEmbed to fall
// back to). So the icon is made only once the watcher reports a registered host, which the panel may do some
// time after it took the watcher's name, or once giveUpAfter has passed without one, for the XEmbed trays.
class TrayAvailability : public QObject {
    Q_OBJECT

public:
    TrayAvailability(std::chrono::milliseconds giveUpAfter, QObject* parent);

Q_SIGNALS:
    // Emitted once.
    void ready();

private:
    void poll();
    void finish();

    QTimer poll_;
    QElapsedTimer waited_;
    std::chrono::milliseconds giveUpAfter_;
    bool asking_ = false;
    bool done_ = false;
};

}  // namespace qtrotator
