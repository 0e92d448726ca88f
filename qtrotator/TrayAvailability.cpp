// Asks the session bus for the StatusNotifierWatcher's IsStatusNotifierHostRegistered, without blocking, and the
// X server for the owner of the tray selection.
#include "qtrotator/TrayAvailability.h"

#include <xcb/xcb.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace qtrotator {

namespace {

constexpr std::chrono::milliseconds kPollInterval{200};
constexpr std::chrono::milliseconds kWatchInterval{1000};
constexpr int kOtherKindPolls = 3;
constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";
constexpr const char* kHostRegistered = "IsStatusNotifierHostRegistered";
// The system tray protocol's manager selection of the first screen, which is the one Qt docks on.
constexpr char kTraySelection[] = "_NET_SYSTEM_TRAY_S0";

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

}  // namespace

bool XEmbedTrayPresent() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return false;
    }
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof kTraySelection - 1, kTraySelection), nullptr));
    if (!atom) {
        return false;
    }
    const std::unique_ptr<xcb_get_selection_owner_reply_t, FreeReply> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_NONE;
}

TrayAvailability::TrayAvailability(std::chrono::milliseconds preferXEmbedAfter, QObject* parent)
    : QObject(parent), preferXEmbedAfter_(preferXEmbedAfter) {
    waited_.start();
    connect(&poll_, &QTimer::timeout, this, &TrayAvailability::poll);
    // Checked from the event loop, so that a tray that is there at once is seen before anything else happens.
    QTimer::singleShot(0, this, &TrayAvailability::poll);
    poll_.start(kPollInterval);
}

void TrayAvailability::poll() {
    const bool bus = QDBusConnection::sessionBus().isConnected();
    if (bus) {
        ask();
    }
    const bool xembed = XEmbedTrayPresent();
    if (!chosen_) {
        const bool waitedLongEnough = std::chrono::milliseconds(waited_.elapsed()) >= preferXEmbedAfter_;
        if (hostRegistered_) {
            choose(Kind::kStatusNotifier);
        } else if ((waitedLongEnough || !bus) && xembed) {
            // Without a session bus no watcher can come: the XEmbed tray is taken at once.
            choose(Kind::kXEmbed);
        } else if (waitedLongEnough && !toldNoneYet_) {
            toldNoneYet_ = true;
            Q_EMIT noneYet();
        }
        return;
    }
    const bool onlyTheOther =
        *chosen_ == Kind::kStatusNotifier ? !hostRegistered_ && xembed : hostRegistered_ && !xembed;
    otherKindPolls_ = onlyTheOther ? otherKindPolls_ + 1 : 0;
    // A panel that restarts leaves for a moment; the rotator moves only when the other kind stays alone.
    if (otherKindPolls_ == kOtherKindPolls) {
        Q_EMIT onlyTheOtherKind();
    }
}

void TrayAvailability::ask() {
    if (asking_) {
        return;
    }
    asking_ = true;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QString::fromLatin1(kWatcherInterface) << QString::fromLatin1(kHostRegistered);
    auto* answer = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(call, static_cast<int>(kPollInterval.count())), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        asking_ = false;
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        hostRegistered_ = reply.isValid() && reply.value().variant().toBool();
        if (hostRegistered_ && !chosen_) {
            choose(Kind::kStatusNotifier);
        }
    });
}

void TrayAvailability::choose(Kind kind) {
    chosen_ = kind;
    poll_.setInterval(kWatchInterval);
    Q_EMIT ready(kind);
}

}  // namespace qtrotator
