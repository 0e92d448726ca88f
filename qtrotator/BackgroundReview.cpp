// A QThread per review, which ends with it and goes once its outcome is handed over.
#include "qtrotator/BackgroundReview.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <memory>

namespace qtrotator {

void ReviewAway(QObject* receiver, SetupStep step, mailsetup::SetupReview before, std::string settingsPath,
                std::string launcherFile, std::function<void(const ReviewOutcome& outcome)> done) {
    auto outcome = std::make_shared<ReviewOutcome>();
    QThread* thread = QThread::create([outcome, step = std::move(step), before = std::move(before),
                                       settings = std::move(settingsPath), launcher = std::move(launcherFile)] {
        if (step) {
            step(before, [&outcome](const std::string& line) { outcome->said += line + "\n"; });
        }
        outcome->review = mailsetup::ReviewSetup(settings, launcher);
    });
    QObject::connect(thread, &QThread::finished, receiver, [outcome, done = std::move(done)] { done(*outcome); });
    // Also where the receiver is gone before the end.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

std::string ThisLauncher() {
    return mailsetup::LauncherBeside(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
}

}  // namespace qtrotator
