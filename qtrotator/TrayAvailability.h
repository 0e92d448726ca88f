// Waits until a tray can take the icon: a StatusNotifierWatcher with a registered host, or an XEmbed tray.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <optional>

namespace qtrotator {

// Qt chooses between a StatusNotifierItem and an XEmbed icon once per process, at its first tray call: an icon
// made before the panel's watcher has a host would never reach it (and on Wayland there is no XEmbed to fall
// back to). So the icon is made only once the watcher reports a registered host, which the panel may do some
// time after it took the watcher's name, or, when an XEmbed tray owns the display's tray selection, once
// preferXEmbedAfter has passed without a host. With neither kind there, the wait goes on for as long as it takes.
// Once Qt has chosen, only a new process can take the other kind: the watch goes on, slower, for the day the
// chosen kind has gone and the other one is there.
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
    void poll();
    void ask();
    void choose(Kind kind);

    QTimer poll_;
    QElapsedTimer waited_;
    std::chrono::milliseconds preferXEmbedAfter_;
    bool asking_ = false;
    bool hostRegistered_ = false;
    bool toldNoneYet_ = false;
    std::optional<Kind> chosen_;
    int otherKindPolls_ = 0;
};

// Whether an XEmbed tray owns the display's tray selection; never on a display other than X11.
bool XEmbedTrayPresent();

}  // namespace qtrotator
