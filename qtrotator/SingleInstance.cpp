// The lock lives in the user's run-time folder, named by a hash of the settings folder's canonical path.
#include "qtrotator/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qtrotator {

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
    lock_ = std::make_unique<QLockFile>(runtime + QStringLiteral("/orvo95-rotator-") +
                                        QString::fromLatin1(key.left(32)) + QStringLiteral(".lock"));
    // A rotator that lives holds its lock for good: a lock is stale only when its process is gone.
    lock_->setStaleLockTime(0);
    first_ = lock_->tryLock(0);
}

}  // namespace qtrotator
