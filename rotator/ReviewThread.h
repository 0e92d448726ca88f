// The setup's step and the check after it on a thread of their own: the check reads files only, but a home with
// many or large settings may take its whole budget, and the tray icon, the menu and the rotation go on meanwhile.
#pragma once

#include <functional>
#include <string>

#include "mailsetup/SetupItems.h"
#include "toolkit/Thread.h"

namespace rotator {

// What a step said (its lines, each ended), and the check made after it.
struct ReviewOutcome {
    std::string said;
    mailsetup::SetupReview review;
};

// One step of the setup; none for the check alone.
using SetupStep = std::function<void(const mailsetup::Say& say)>;

// Runs step, then the check of the settings file at settingsPath for the launcher at launcherFile, and hands the
// outcome to done on the user-interface thread. Made and destroyed on that thread; the destructor waits for the
// check under way, and done is not called after it has begun.
class TReviewThread : public toolkit::TThread {
public:
    TReviewThread(SetupStep step, std::string settingsPath, std::string launcherFile,
                  std::function<void(const ReviewOutcome& outcome)> done);
    ~TReviewThread() override;

protected:
    void Execute() override;

private:
    SetupStep step_;
    const std::string settingsPath_;
    const std::string launcherFile_;
    std::function<void(const ReviewOutcome& outcome)> done_;
};

}  // namespace rotator
