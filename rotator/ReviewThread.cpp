// The worker of the mail clients' window: the step, the check, and the hand-over of both to the window.
#include "rotator/ReviewThread.h"

namespace rotator {

TReviewThread::TReviewThread(SetupStep step, std::string settingsPath, std::string launcherFile,
                             std::function<void(const ReviewOutcome& outcome)> done)
    : step_(std::move(step)),
      settingsPath_(std::move(settingsPath)),
      launcherFile_(std::move(launcherFile)),
      done_(std::move(done)) {
    Release();
}

TReviewThread::~TReviewThread() {
    Terminate();
    WaitFor();
}

void TReviewThread::Execute() {
    ReviewOutcome outcome;
    if (step_) {
        step_([&outcome](const std::string& line) { outcome.said += line + "\n"; });
    }
    outcome.review = mailsetup::ReviewSetup(settingsPath_, launcherFile_);
    Synchronize([this, &outcome] { done_(outcome); });
}

}  // namespace rotator
