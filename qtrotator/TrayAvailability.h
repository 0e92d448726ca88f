// Waits until a tray can take the icon: a StatusNotifierWatcher with a registered host, or an XEmbed tray.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <optional>

namespace qtrotator {

class StatusNotifierWatch;
class XEmbedTrayWatch;

// Qt chooses between a StatusNotifierItem and an XEmbed icon once per process, at its first tray call: an icon
// made before the panel's watcher has a host would never reach it (and on Wayland there is no XEmbed to fall
// back to). So the icon is made only once the watcher reports a registered host, which the panel may do some
// time after it took the watcher's name, or, when an XEmbed tray owns the display's tray selection, once
// preferXEmbedAfter has passed without a host. With neither kind there, the wait goes on for as long as it takes.
// Once Qt has chosen, only a new process can take the other kind: the watch goes on for the day the chosen kind
// has gone and the other one is there. Both kinds are followed through what the bus and the X server report, so
// the wait wakes the program only when a tray comes or goes.
class TrayAvailability : public QObject {
    Q_OBJECT

public:
    enum class Kind { kStatusNotifier, kXEmbed };

    TrayAvailability(std::chrono::milliseconds preferXEmbedAfter, QObject* parent);

Q_SIGNALS:
    // Emitted once, with the kind that Qt is about to take.
    void ready(Kind kind);
    // Emitted once, when preferXEmbedAfter has passed with no tray of either kind; the wait goes on.
    void noneYet();
    // Emitted once after ready, when the kind it named has gone for good and a tray of the other kind is there.
    void onlyTheOtherKind();

private:
    void decide();

    StatusNotifierWatch* statusNotifier_;
    XEmbedTrayWatch* xembed_;
    // Runs while XEmbed still gives way to a StatusNotifier host that may come.
    QTimer preferStatusNotifier_;
    // Runs while only the other kind is there, which it must stay to count as gone for good.
    QTimer otherKindAlone_;
    bool toldNoneYet_ = false;
    std::optional<Kind> chosen_;
};

}  // namespace qtrotator
