// The Notify call of the Desktop Notifications protocol, sent with no wait for its reply.
#include "qtrotator/DesktopNotice.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace qtrotator {

void SendDesktopNotice(const QString& summary, const QString& body) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    constexpr uint kNewNotice = 0;
    constexpr int kDaemonsDefaultTimeout = -1;
    call << QCoreApplication::applicationName() << kNewNotice << QCoreApplication::applicationName() << summary << body
         << QStringList() << QVariantMap() << kDaemonsDefaultTimeout;
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

}  // namespace qtrotator
