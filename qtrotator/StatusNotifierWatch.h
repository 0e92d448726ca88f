// Follows the session bus's StatusNotifierWatcher: whether it is there and reports a registered host.
#pragma once

#include <QObject>

class QDBusServiceWatcher;

namespace qtrotator {

// Asks the watcher once at the start and again only when the bus says something changed: its name got another
// owner, it announced a host's coming or going, or its properties changed. Between those it costs nothing. A
// panel may take the watcher's name some time before its host registers, so the name alone is not enough.
class StatusNotifierWatch : public QObject {
    Q_OBJECT

public:
    explicit StatusNotifierWatch(QObject* parent);

    bool busConnected() const { return names_ != nullptr; }
    bool hostRegistered() const { return hostRegistered_; }

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    // A slot by name, for the bus's string-based signal connections.
    void ask();

private:
    QDBusServiceWatcher* names_ = nullptr;
    bool asking_ = false;
    // A change came while a question was under way: its answer may be older than the change.
    bool askAgain_ = false;
    bool hostRegistered_ = false;
};

}  // namespace qtrotator
