// One rotator per settings folder: a lock file named after the folder, held while the rotator runs, and a local
// socket beside it through which a second start asks the running rotator to show itself.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace qtrotator {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& settingsFolder);

    // False when another rotator holds the folder's lock; a lock left by a rotator that died, or by this same
    // process before it started itself afresh, is taken over.
    bool isFirst() const { return first_; }

    // For a second start: asks the first to show itself; false when it could not be reached.
    bool askFirstToShow() const;

Q_SIGNALS:
    // The first rotator is asked to show itself by a second start for its folder.
    void showRequested();

private:
    QString socketName_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    bool first_ = false;
};

}  // namespace qtrotator
