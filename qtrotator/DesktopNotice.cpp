// The Notify call of the Desktop Notifications protocol, sent with no wait for its reply, and its ActionInvoked
// signal.
#include "qtrotator/DesktopNotice.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace qtrotator {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// The key a daemon sends for a click on the notice itself. It is the notice's one action: daemons that draw
// actions as buttons (xfce4-notifyd) draw it as one with its label, the others take a click on the notice; a second
// action with the same label would be a second, identical button.
const QString kDefaultAction = QStringLiteral("default");

QDBusMessage NotifyCall(const QString& summary, const QString& body, const QStringList& actions) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    constexpr uint kNewNotice = 0;
    constexpr int kDaemonsDefaultTimeout = -1;
    call << QCoreApplication::applicationName() << kNewNotice << QCoreApplication::applicationName() << summary << body
         << actions << QVariantMap() << kDaemonsDefaultTimeout;
    return call;
}

}  // namespace

void SendDesktopNotice(const QString& summary, const QString& body) {
    QDBusConnection::sessionBus().call(NotifyCall(summary, body, {}), QDBus::NoBlock);
}

void SendDesktopNotice(const QString& summary, const QString& body, const QString& action, QObject* owner,
                       std::function<void()> onAction) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto* choice = new NoticeAction(std::move(onAction), owner);
    // Before the call, so that no choice is missed between the answer and the connection.
    bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), choice, SLOT(invoked(uint, QString)));
    auto* answer =
        new QDBusPendingCallWatcher(bus.asyncCall(NotifyCall(summary, body, {kDefaultAction, action})), choice);
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, choice, [choice](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isValid()) {
            choice->setNotice(reply.value());
        }
        call->deleteLater();
    });
}

NoticeAction::NoticeAction(std::function<void()> onAction, QObject* owner)
    : QObject(owner), onAction_(std::move(onAction)) {}

void NoticeAction::invoked(uint id, const QString&) {
    if (id_ != 0 && id == id_) {
        onAction_();
    }
}

}  // namespace qtrotator
