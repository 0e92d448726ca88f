// inotify on the signature files themselves: IN_CLOSE_NOWRITE is a finished read, IN_OPEN a new one; a name made
// or moved into a file's folder may be the file replaced, and one removed from a named file's own folder a link
// pointed elsewhere. A folder watch sees every open of every file in it, so reads are never watched there.
#include "qtrotator/ReadWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

namespace qtrotator {
namespace {

constexpr std::uint32_t kReads = IN_OPEN | IN_CLOSE_NOWRITE;
constexpr std::uint32_t kReplacements = IN_CREATE | IN_MOVED_TO;
constexpr std::uint32_t kNameChanges = kReplacements | IN_DELETE | IN_MOVED_FROM;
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

// Each file where its reads happen, its folder for a replacement there, and a link's folder for the link's name.
void ReadWatcher::watch() {
    for (auto folder = folders_.cbegin(); folder != folders_.cend(); ++folder) {
        inotify_rm_watch(inotify_.Get(), folder.key());
    }
    for (auto file = fileWatches_.cbegin(); file != fileWatches_.cend(); ++file) {
        inotify_rm_watch(inotify_.Get(), file.key());
    }
    folders_.clear();
    fileWatches_.clear();
    const QHash<QString, int> ownReads = watched_;
    read_.clear();
    watched_.clear();
    QHash<QString, std::uint32_t> masks;
    for (const QString& file : files_) {
        const QString resolved = Resolved(file);
        read_.insert(file, resolved);
        watched_.insert(resolved, ownReads.value(resolved, 0));
        masks[FolderOf(resolved)] |= kReplacements;
        if (resolved != file) {
            masks[FolderOf(file)] |= kNameChanges;
        }
    }
    for (auto folder = masks.cbegin(); folder != masks.cend(); ++folder) {
        const int watch =
            inotify_add_watch(inotify_.Get(), QFile::encodeName(folder.key()).constData(), folder.value() | IN_ONLYDIR);
        if (watch >= 0) {
            folders_.insert(watch, folder.key());
        }
    }
    watchFiles();
}

// A file that is not there yet is watched once its name is made; one replaced is watched afresh, and the file it
// replaced no longer, wherever else it may still be linked.
void ReadWatcher::watchFile(const QString& resolved) {
    const int watch = inotify_add_watch(inotify_.Get(), QFile::encodeName(resolved).constData(), kReads);
    for (auto file = fileWatches_.begin(); file != fileWatches_.end();) {
        if (file.value() == resolved && file.key() != watch) {
            inotify_rm_watch(inotify_.Get(), file.key());
            file = fileWatches_.erase(file);
        } else {
            ++file;
        }
    }
    if (watch >= 0) {
        fileWatches_.insert(watch, resolved);
    }
}

void ReadWatcher::watchFiles() {
    if (!inotify_.IsOpen()) {
        return;
    }
    for (auto file = watched_.cbegin(); file != watched_.cend(); ++file) {
        watchFile(file.key());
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
            if (const auto file = fileWatches_.constFind(event->wd); file != fileWatches_.cend()) {
                if (event->mask & IN_IGNORED) {
                    fileWatches_.erase(file);
                } else {
                    takeRead(file.value(), event->mask);
                }
                continue;
            }
            if (event->len == 0 || !folders_.contains(event->wd)) {
                continue;
            }
            const QString path = folders_.value(event->wd) + '/' + QFile::decodeName(event->name);
            relinked = relinked || (read_.contains(path) && Resolved(path) != read_.value(path));
            if ((event->mask & kReplacements) && watched_.contains(path)) {
                watchFile(path);
            }
        }
    }
    if (relinked) {
        watch();
    }
}

void ReadWatcher::takeRead(const QString& resolved, std::uint32_t mask) {
    const auto file = watched_.find(resolved);
    if (file == watched_.end()) {
        return;
    }
    if (mask & IN_CLOSE_NOWRITE) {
        if (file.value() > 0) {
            --file.value();
        } else {
            quiet_.start();
        }
    } else if (quiet_.isActive()) {
        quiet_.start();
    }
}

}  // namespace qtrotator
