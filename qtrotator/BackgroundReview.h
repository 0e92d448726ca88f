// The setup's steps and the check after them on a thread of their own: the check reads files only, but a home
// with many or large settings may take its whole budget, and the rotator's windows and clock go on meanwhile.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "mailsetup/SetupItems.h"

namespace qtrotator {

// What a step said (its lines, each ended), and the check made after it.
struct ReviewOutcome {
    std::string said;
    mailsetup::SetupReview review;
};

// One step of the setup on the review it was chosen from; true when it did all it set out to.
using SetupStep = std::function<bool(const mailsetup::SetupReview& before, const mailsetup::Say& say)>;

// Runs step (none: the check alone) on before, then the check of the settings file at settingsPath for the
// launcher at launcherFile; done gets the outcome on receiver's thread, while receiver lives.
void ReviewAway(QObject* receiver, SetupStep step, mailsetup::SetupReview before, std::string settingsPath,
                std::string launcherFile, std::function<void(const ReviewOutcome& outcome)> done);

// The launcher beside this program, which the clients' commands are to run.
std::string ThisLauncher();

}  // namespace qtrotator
