// inotify on the folders of the signature files: IN_CLOSE_NOWRITE is a finished read, IN_OPEN a new one; a name
// made, moved or removed in a named file's own folder may be a link pointed elsewhere.
#include "qtrotator/ReadWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

namespace qtrotator {
namespace {

constexpr std::uint32_t kReads = IN_OPEN | IN_CLOSE_NOWRITE;
constexpr std::uint32_t kNameChanges = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;
constexpr int kMostLinks = 40;  // as the system's own limit on links within one name

QString Absolute(const QString& file) { return QDir::cleanPath(QFileInfo(file).absoluteFilePath()); }

// The file that file names once every link is followed, also where the last one points to no file yet (the
// writer makes it there).
QString Resolved(const QString& file) {
    QString path = Absolute(file);
    for (int link = 0; link < kMostLinks; ++link) {
        const QFileInfo info(path);
        if (const QString real = info.canonicalFilePath(); !real.isEmpty()) {
            return real;
        }
        if (!info.isSymLink()) {
            break;
        }
        path = QDir::cleanPath(info.symLinkTarget());
    }
    return path;
}

QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

}  // namespace

ReadWatcher::ReadWatcher(const QStringList& files, std::chrono::milliseconds quietTime, QObject* parent)
    : QObject(parent), inotify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(quietTime);
    connect(&quiet_, &QTimer::timeout, this, &ReadWatcher::readAndQuiet);
    if (!inotify_.IsOpen()) {
        return;
    }
    for (const QString& file : files) {
        files_.append(Absolute(file));
    }
    watch();
    notifier_ = std::make_unique<QSocketNotifier>(inotify_.Get(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ReadWatcher::takeEvents);
}

ReadWatcher::~ReadWatcher() { notifier_.reset(); }

// One watch per folder, for the reads where they happen and for the names where the settings name the files.
void ReadWatcher::watch() {
    for (auto folder = folders_.cbegin(); folder != folders_.cend(); ++folder) {
        inotify_rm_watch(inotify_.Get(), folder.key());
    }
    folders_.clear();
    const QHash<QString, int> ownReads = watched_;
    read_.clear();
    watched_.clear();
    QHash<QString, std::uint32_t> masks;
    for (const QString& file : files_) {
        const QString resolved = Resolved(file);
        read_.insert(file, resolved);
        watched_.insert(resolved, ownReads.value(resolved, 0));
        masks[FolderOf(resolved)] |= kReads;
        if (resolved != file) {
            masks[FolderOf(file)] |= kNameChanges;
        }
    }
    for (auto folder = masks.cbegin(); folder != masks.cend(); ++folder) {
        const int watch =
            inotify_add_watch(inotify_.Get(), QFile::encodeName(folder.key()).constData(), folder.value());
        if (watch >= 0) {
            folders_.insert(watch, folder.key());
        }
    }
}

void ReadWatcher::expectOwnRead(const QString& file) {
    const auto found = watched_.find(read_.value(Absolute(file), Resolved(file)));
    if (found != watched_.end()) {
        ++found.value();
    }
}

void ReadWatcher::takeEvents() {
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    bool relinked = false;
    while ((got = read(inotify_.Get(), buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            at += sizeof(inotify_event) + event->len;
            if (event->len == 0 || !folders_.contains(event->wd)) {
                continue;
            }
            const QString path = folders_.value(event->wd) + '/' + QFile::decodeName(event->name);
            if (event->mask & kNameChanges) {
                relinked = relinked || (read_.contains(path) && Resolved(path) != read_.value(path));
                continue;
            }
            const auto file = watched_.find(path);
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
    if (relinked) {
        watch();
    }
}

}  // namespace qtrotator
