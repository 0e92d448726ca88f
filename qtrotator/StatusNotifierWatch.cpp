// The watcher's IsStatusNotifierHostRegistered, asked without blocking whenever the bus reports a change.
#include "qtrotator/StatusNotifierWatch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <utility>

namespace qtrotator {

namespace {

constexpr QLatin1String kWatcherService("org.kde.StatusNotifierWatcher");
constexpr QLatin1String kWatcherPath("/StatusNotifierWatcher");
constexpr QLatin1String kWatcherInterface("org.kde.StatusNotifierWatcher");
constexpr QLatin1String kProperties("org.freedesktop.DBus.Properties");
// The bus's word for a change of what the watcher reports, each as (interface, signal).
constexpr std::pair<QLatin1String, QLatin1String> kChanges[] = {
    {kWatcherInterface, QLatin1String("StatusNotifierHostRegistered")},
    {kWatcherInterface, QLatin1String("StatusNotifierHostUnregistered")},
    {kProperties, QLatin1String("PropertiesChanged")}};

}  // namespace

StatusNotifierWatch::StatusNotifierWatch(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    // Every watch is in place before the first question, so that no change between the two goes unseen.
    names_ = new QDBusServiceWatcher(kWatcherService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(names_, &QDBusServiceWatcher::serviceOwnerChanged, this, &StatusNotifierWatch::ask);
    for (const auto& [interface, name] : kChanges) {
        bus.connect(kWatcherService, kWatcherPath, interface, name, this, SLOT(ask()));
    }
    ask();
}

void StatusNotifierWatch::ask() {
    if (asking_) {
        askAgain_ = true;
        return;
    }
    asking_ = true;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kProperties, QStringLiteral("Get"));
    call << QString(kWatcherInterface) << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* answer = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        asking_ = false;
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        const bool registered = reply.isValid() && reply.value().variant().toBool();
        if (registered != hostRegistered_) {
            hostRegistered_ = registered;
            Q_EMIT changed();
        }
        if (askAgain_) {
            askAgain_ = false;
            ask();
        }
    });
}

}  // namespace qtrotator
