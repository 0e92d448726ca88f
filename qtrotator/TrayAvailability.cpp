// The choice of the tray's kind, made again whenever a watch reports a change and when the wait for a host ends.
#include "qtrotator/TrayAvailability.h"

#include <algorithm>
#include <limits>

#include "qtrotator/StatusNotifierWatch.h"
#include "qtrotator/XEmbedTrayWatch.h"

namespace qtrotator {

namespace {

// A panel that restarts leaves for a moment; the rotator moves only when the other kind stays alone this long.
constexpr std::chrono::seconds kOtherKindAlone{3};
// The longest wait a Qt timer takes; a longer one is as good as waiting for ever.
constexpr std::chrono::milliseconds kLongestWait{std::numeric_limits<int>::max()};

}  // namespace

TrayAvailability::TrayAvailability(std::chrono::milliseconds preferXEmbedAfter, QObject* parent)
    : QObject(parent), statusNotifier_(new StatusNotifierWatch(this)), xembed_(new XEmbedTrayWatch(this)) {
    connect(statusNotifier_, &StatusNotifierWatch::changed, this, &TrayAvailability::decide);
    connect(xembed_, &XEmbedTrayWatch::changed, this, &TrayAvailability::decide);
    preferStatusNotifier_.setSingleShot(true);
    connect(&preferStatusNotifier_, &QTimer::timeout, this, &TrayAvailability::decide);
    preferStatusNotifier_.start(std::min(preferXEmbedAfter, kLongestWait));
    otherKindAlone_.setSingleShot(true);
    otherKindAlone_.setInterval(kOtherKindAlone);
    connect(&otherKindAlone_, &QTimer::timeout, this, &TrayAvailability::onlyTheOtherKind);
    // Decided from the event loop, so that a tray that is there at once is seen before anything else happens.
    QTimer::singleShot(0, this, &TrayAvailability::decide);
}

void TrayAvailability::decide() {
    const bool host = statusNotifier_->hostRegistered();
    const bool xembed = xembed_->present();
    if (!chosen_) {
        const bool waitedLongEnough = !preferStatusNotifier_.isActive();
        if (host) {
            chosen_ = Kind::kStatusNotifier;
        } else if ((waitedLongEnough || !statusNotifier_->busConnected()) && xembed) {
            // Without a session bus no watcher can come: the XEmbed tray is taken at once.
            chosen_ = Kind::kXEmbed;
        } else {
            if (waitedLongEnough && !toldNoneYet_) {
                toldNoneYet_ = true;
                Q_EMIT noneYet();
            }
            return;
        }
        preferStatusNotifier_.stop();
        Q_EMIT ready(*chosen_);
        return;
    }
    const bool onlyTheOther = *chosen_ == Kind::kStatusNotifier ? !host && xembed : host && !xembed;
    if (!onlyTheOther) {
        otherKindAlone_.stop();
    } else if (!otherKindAlone_.isActive()) {
        otherKindAlone_.start();
    }
}

}  // namespace qtrotator
