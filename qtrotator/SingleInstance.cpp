// The lock and the socket live in the user's run-time folder, named by a hash of the settings folder's full path.
#include "qtrotator/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include "platform/RotatorLock.h"

namespace qtrotator {

namespace {

constexpr int kAnswerWaitMilliseconds = 2000;
constexpr int kRetryMilliseconds = 50;
constexpr char kShow[] = "show\n";

}  // namespace

SingleInstance::SingleInstance(const QString& settingsFolder) {
    // The launcher's check looks for the same lock, so its name comes from the one rule for it.
    const QString base = QFile::decodeName(
        QByteArray::fromStdString(platform::RotatorLockName(QFile::encodeName(settingsFolder).toStdString())));
    socketName_ = base + QStringLiteral(".socket");
    lock_ = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // A rotator that lives holds its lock for good: a lock is stale only when its process is gone.
    lock_->setStaleLockTime(0);
    qint64 holder = 0;
    QString host;
    QString application;
    // A rotator that takes up a late tray starts itself afresh in the same process, which still holds the lock.
    if (lock_->getLockInfo(&holder, &host, &application) && holder == QCoreApplication::applicationPid()) {
        lock_->removeStaleLockFile();
    }
    first_ = lock_->tryLock(0);
    if (!first_) {
        return;
    }
    // Only the lock's holder gets here: a socket file left over is a dead rotator's.
    QLocalServer::removeServer(socketName_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_.nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                const bool show = client->readAll().startsWith(kShow);
                // Answered before the rotator shows itself, which may hold this call in a window's own loop.
                client->disconnectFromServer();
                if (show) {
                    Q_EMIT showRequested();
                }
            });
        }
    });
    server_.listen(socketName_);
}

bool SingleInstance::askFirstToShow() const {
    QLocalSocket socket;
    // A first start that has just taken the lock listens a moment later (two starts at once).
    QDeadlineTimer deadline(kAnswerWaitMilliseconds);
    for (;;) {
        socket.connectToServer(socketName_);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            break;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(kRetryMilliseconds);
    }
    socket.write(kShow);
    // The first closes the connection once it has taken the request.
    return socket.waitForBytesWritten(kAnswerWaitMilliseconds) &&
           (socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(kAnswerWaitMilliseconds));
}

}  // namespace qtrotator
