// The check's findings one at a time, for the rotators' window of the mail clients: each identity's finding in
// words with the change the setup can make for it, what the setup's record can put back, and the two steps.
#pragma once

#include <string>
#include <vector>

#include "mailcheck/ClientChange.h"
#include "mailcheck/ClientReport.h"
#include "mailsetup/ApplyChanges.h"

namespace mailsetup {

// One identity that takes none of this folder's signatures (or takes one wrongly), and the check's change for it.
struct SetupItem {
    std::string client;                 // as the check names it ("mutt", "Thunderbird")
    std::string place;                  // the file or folder the client's settings were read from
    std::string account;                // the identity or account
    std::string takes;                  // what it takes its signature from ("the file PATH", "the command ...")
    std::string verdict;                // what is wrong with that, as the check's report says it
    std::vector<std::string> notes;     // what else in its settings surprises
    std::string change;                 // where and what to write, as the check's report says it
    std::string byHand;                 // why the setup does not make this change; empty where it can
    mailcheck::ClientChange firstEdit;  // made before edit where edit needs it (the new target it points at)
    mailcheck::ClientChange edit;
    std::string leftAlone;  // the setup's own words for a file of the change it would refuse, as LeftAlone says them
};

// The accounts of client with a change the check proposes, held against targets, each with what the setup would
// refuse of its change (looked at now, nothing written); the one reading of the check's
// findings that both the launcher's setup and the rotators' window take.
std::vector<SetupItem> ItemsOf(const mailcheck::ClientFindings& client, const mailcheck::CheckedTargets& targets);

// What the setup's record holds of one client: the files an undo of that client puts back.
struct SetupUndoItem {
    std::string client;
    std::vector<std::string> files;
};

// The check made afresh, with what the window lists beside its report.
struct SetupReview {
    std::string settingsPath;  // the settings file the check read (the user's own where the folder has none)
    std::string recordPath;
    std::string report;  // the whole check as the launcher's --check writes it, its lines separated by '\r'
    bool clean = false;  // the check found nothing
    // Why nothing can be applied or undone (no settings file, a record the setup did not write); empty otherwise.
    std::string problem;
    std::vector<SetupItem> items;
    std::vector<SetupUndoItem> undoable;
};

// The whole check of the settings file at folderSettingsPath for the launcher at launcherFile, as the launcher's
// --check makes it (bounded as it is), with its changes as items and the record's clients.
SetupReview ReviewSetup(const std::string& folderSettingsPath, const std::string& launcherFile);

// Makes item's change as --setup --yes makes it (the same refusals: a running Thunderbird, a file the setup is not
// sure of), its file's copy and the record kept; says what became of it. True when it is made or was already so.
bool ApplyItem(const SetupReview& review, const SetupItem& item, const Say& say);

// Puts back the files of undo's client as --undo-setup does, the record's other clients left in it; says what
// became of each. True when every one is back.
bool UndoItem(const SetupReview& review, const SetupUndoItem& undo, const Say& say);

// The first start offers the window: the setup has never been used for this folder (no record) and it can make a
// change the check proposes.
bool WorthOffering(const SetupReview& review);

// The launcher installed beside a rotator: its program file with the last "rotator" of the name made "launcher"
// (rotator, orvo95-rotator, rotator.exe).
std::string LauncherBeside(const std::string& rotatorFile);

}  // namespace mailsetup
