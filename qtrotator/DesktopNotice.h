// A desktop notification through the session's notification daemon, for what the user must hear of without a tray.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace qtrotator {

// Asks org.freedesktop.Notifications to show summary and body; never waits for the answer, and without a session
// bus or a daemon nothing happens.
void SendDesktopNotice(const QString& summary, const QString& body);

// The same with the notice's own click as its one action, labelled action, that runs onAction while owner lives. A
// daemon without actions shows the body alone, so the body says the way there without it.
void SendDesktopNotice(const QString& summary, const QString& body, const QString& action, QObject* owner,
                       std::function<void()> onAction);

// The daemon's word that the user chose an action of the notice it numbered id.
class NoticeAction : public QObject {
    Q_OBJECT

public:
    NoticeAction(std::function<void()> onAction, QObject* owner);

    void setNotice(uint id) { id_ = id; }

public Q_SLOTS:
    void invoked(uint id, const QString& key);

private:
    std::function<void()> onAction_;
    uint id_ = 0;  // none until the daemon has answered the Notify call
};

}  // namespace qtrotator
