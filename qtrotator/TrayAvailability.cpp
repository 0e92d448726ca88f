// Asks the session bus for the StatusNotifierWatcher's IsStatusNotifierHostRegistered, without blocking.
#include "qtrotator/TrayAvailability.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace qtrotator {

namespace {

constexpr std::chrono::milliseconds kPollInterval{200};
constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";
constexpr const char* kHostRegistered = "IsStatusNotifierHostRegistered";

}  // namespace

TrayAvailability::TrayAvailability(std::chrono::milliseconds giveUpAfter, QObject* parent)
    : QObject(parent), giveUpAfter_(giveUpAfter) {
    waited_.start();
    connect(&poll_, &QTimer::timeout, this, &TrayAvailability::poll);
    // Checked from the event loop, so that a tray that is there at once is seen before anything else happens.
    QTimer::singleShot(0, this, &TrayAvailability::poll);
    poll_.start(kPollInterval);
}

void TrayAvailability::poll() {
    if (done_) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || std::chrono::milliseconds(waited_.elapsed()) >= giveUpAfter_) {
        finish();
        return;
    }
    if (asking_) {
        return;
    }
    asking_ = true;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QString::fromLatin1(kWatcherInterface) << QString::fromLatin1(kHostRegistered);
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(call, static_cast<int>(kPollInterval.count())), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        asking_ = false;
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        if (reply.isValid() && reply.value().variant().toBool()) {
            finish();
        }
    });
}

void TrayAvailability::finish() {
    if (!done_) {
        done_ = true;
        poll_.stop();
        Q_EMIT ready();
    }
}

}  // namespace qtrotator
