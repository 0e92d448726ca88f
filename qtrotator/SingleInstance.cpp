// The lock and the socket live in the user's run-time folder, named by a hash of the settings folder's canonical
// path.
#include "qtrotator/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

namespace qtrotator {

namespace {

constexpr int kAnswerWaitMilliseconds = 2000;
constexpr char kShow[] = "show\n";

}  // namespace

SingleInstance::SingleInstance(const QString& settingsFolder) {
    QString folder = QFileInfo(settingsFolder).canonicalFilePath();
    if (folder.isEmpty()) {
        folder = QDir::cleanPath(QFileInfo(settingsFolder).absoluteFilePath());
    }
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256).toHex();
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        runtime = QDir::tempPath();
    }
    const QString base = runtime + QStringLiteral("/orvo95-rotator-") + QString::fromLatin1(key.left(32));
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
    socket.connectToServer(socketName_);
    if (!socket.waitForConnected(kAnswerWaitMilliseconds)) {
        return false;
    }
    socket.write(kShow);
    // The first closes the connection once it has taken the request.
    return socket.waitForBytesWritten(kAnswerWaitMilliseconds) &&
           (socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(kAnswerWaitMilliseconds));
}

}  // namespace qtrotator
