// The self-pipe for SIGTERM and SIGINT.
#include "qtrotator/TerminationSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace qtrotator {

namespace {

// The write end for the handler, which cannot reach an object.
volatile std::sig_atomic_t writeEnd = -1;

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(writeEnd, &byte, 1);
}

}  // namespace

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent) {
    pipe_ = platform::MakePipe(O_CLOEXEC | O_NONBLOCK);
    if (!pipe_.readEnd.IsOpen()) {
        return;
    }
    writeEnd = pipe_.writeEnd.Get();
    notifier_ = std::make_unique<QSocketNotifier>(pipe_.readEnd.Get(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (read(pipe_.readEnd.Get(), bytes, sizeof bytes) > 0) {
        }
        Q_EMIT received();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

TerminationSignal::~TerminationSignal() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    notifier_.reset();
    writeEnd = -1;
}

}  // namespace qtrotator
