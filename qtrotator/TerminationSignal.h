// Ends the event loop in an orderly way on SIGTERM and SIGINT, as a session does at its end.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

#include "platform/posix/Descriptor.h"

namespace qtrotator {

// A signal handler may do almost nothing: it writes one byte into a pipe, whose other end the event loop reads.
// Only one may exist at a time.
class TerminationSignal : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignal(QObject* parent);
    ~TerminationSignal() override;

Q_SIGNALS:
    void received();

private:
    platform::Pipe pipe_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace qtrotator
