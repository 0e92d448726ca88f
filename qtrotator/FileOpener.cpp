#include "qtrotator/FileOpener.h"

#include <QProcess>
#include <QUrl>

namespace qtrotator {

void OpenInUsersProgram(const QString& path, QObject* context, std::function<void(bool opened)> done) {
    auto* opener = new QProcess(context);
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, context, [opener, done](int exitCode, QProcess::ExitStatus status) {
        opener->deleteLater();
        done(status == QProcess::NormalExit && exitCode == 0);
    });
    QObject::connect(opener, &QProcess::errorOccurred, context, [opener, done](QProcess::ProcessError error) {
        // Every other error ends in finished() as well.
        if (error == QProcess::FailedToStart) {
            opener->deleteLater();
            done(false);
        }
    });
    opener->start(QStringLiteral("xdg-open"), {QUrl::fromLocalFile(path).toString()});
}

}  // namespace qtrotator
