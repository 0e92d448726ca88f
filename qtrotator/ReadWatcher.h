// Tells when a mail client has read a signature file, closed it, and left it alone for a quiet time.
#pragma once

#include <QHash>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <memory>

#include "platform/posix/Descriptor.h"

namespace qtrotator {

// Watches each file itself (with inotify), so that only its own reads wake the rotator, not those of its
// neighbours; its folder is watched only for names made or moved in, so that a file replaced by a rename (the
// rotator's own writes among them) is watched again. A file named through a link is watched where the link
// points, where the client's reads happen, and the link's own folder is watched for its names, so that a link
// pointed elsewhere moves the watch along. A close after reading starts the quiet time, and any further open or
// read close of a watched file starts it again: a client that reads a file several times for one message gets
// the same text every time.
class ReadWatcher : public QObject {
    Q_OBJECT

public:
    ReadWatcher(const QStringList& files, std::chrono::milliseconds quietTime, QObject* parent);
    ~ReadWatcher() override;

    // Watches the files that are there now: the rotator has just put new ones in place of the watched ones.
    void watchFiles();

    // The rotator's own next read of file (its viewer) does not count as a client's.
    void expectOwnRead(const QString& file);

Q_SIGNALS:
    void readAndQuiet();

private:
    void watch();
    void watchFile(const QString& resolved);
    void takeEvents();
    void takeRead(const QString& resolved, std::uint32_t mask);

    QStringList files_;  // as the settings name them, absolute
    platform::Descriptor inotify_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QHash<int, QString> folders_;      // watch descriptor -> folder, for its names
    QHash<int, QString> fileWatches_;  // watch descriptor -> the file reads happen in
    QHash<QString, QString> read_;     // absolute path of a watched file -> the file its reads happen in
    QHash<QString, int> watched_;      // the file reads happen in -> own reads still to come
    QTimer quiet_;
};

}  // namespace qtrotator
