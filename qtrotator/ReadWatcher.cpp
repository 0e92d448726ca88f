// inotify on the folders of the signature files: IN_CLOSE_NOWRITE is a finished read, IN_OPEN a new one.
#include "qtrotator/ReadWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

namespace qtrotator {

ReadWatcher::ReadWatcher(const QStringList& files, std::chrono::milliseconds quietTime, QObject* parent)
    : QObject(parent) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(quietTime);
    connect(&quiet_, &QTimer::timeout, this, &ReadWatcher::readAndQuiet);
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) {
        return;
    }
    for (const QString& file : files) {
        const QFileInfo info(file);
        const int watch =
            inotify_add_watch(inotify_, QFile::encodeName(info.absolutePath()).constData(), IN_OPEN | IN_CLOSE_NOWRITE);
        if (watch >= 0) {
            folders_.insert(watch, QDir::cleanPath(info.absolutePath()));
            watched_.insert(QDir::cleanPath(info.absoluteFilePath()), 0);
        }
    }
    notifier_ = std::make_unique<QSocketNotifier>(inotify_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ReadWatcher::takeEvents);
}

ReadWatcher::~ReadWatcher() {
    notifier_.reset();
    if (inotify_ >= 0) {
        close(inotify_);
    }
}

void ReadWatcher::expectOwnRead(const QString& file) {
    const auto found = watched_.find(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
    if (found != watched_.end()) {
        ++found.value();
    }
}

void ReadWatcher::takeEvents() {
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    while ((got = read(inotify_, buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            at += sizeof(inotify_event) + event->len;
            if (event->len == 0 || !folders_.contains(event->wd)) {
                continue;
            }
            const auto file = watched_.find(folders_.value(event->wd) + '/' + QFile::decodeName(event->name));
            if (file == watched_.end()) {
                continue;
            }
            if (event->mask & IN_CLOSE_NOWRITE) {
                if (file.value() > 0) {
                    --file.value();
                } else {
                    quiet_.start();
                }
            } else if (quiet_.isActive()) {
                quiet_.start();
            }
        }
    }
}

}  // namespace qtrotator
