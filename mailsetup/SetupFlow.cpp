// The setup's steps: what the check proposes, per client asked for and made, then the check again.
#include "mailsetup/SetupFlow.h"

#include <vector>

#include "mailcheck/MailCheck.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailsetup/SetupItems.h"
#include "mailsetup/SetupRecord.h"
#include "mailsetup/SetupTexts.h"
#include "mailsetup/UndoSetup.h"
#include "platform/Environment.h"
#include "platform/PathParts.h"

namespace mailsetup {
namespace {

std::string RecordFor(const std::string& folderSettingsPath) {
    const mailcheck::CheckedSettings checked =
        mailcheck::SettingsToCheck(folderSettingsPath, mailcheck::CurrentClientPlaces());
    return RecordPath(platform::FolderOf(checked.path));
}

// Lists a client's proposals with their reasons; the changes the setup can make.
std::vector<mailcheck::ClientChange> Proposals(const mailcheck::ClientFindings& client,
                                               const mailcheck::CheckedTargets& targets, bool& byHand, const Say& say) {
    std::vector<mailcheck::ClientChange> changes;
    for (const SetupItem& item : ItemsOf(client, targets)) {
        if (changes.empty() && !byHand) {
            say(client.client + (client.place.empty() ? "" : " (" + client.place + ")") + ":");
        }
        say("  " + item.account + ": " + std::string(mailcheck::kChange) + item.change);
        say(std::string(kWhy) + item.verdict);
        for (const std::string& note : item.notes) {
            say(std::string(kWhy) + note);
        }
        if (item.edit.kind == mailcheck::ChangeKind::kNone) {
            say(std::string(kByHand));
            byHand = true;
        } else if (!item.leftAlone.empty()) {
            say(item.leftAlone);
            byHand = true;
        } else {
            if (item.firstEdit.kind != mailcheck::ChangeKind::kNone) {
                changes.push_back(item.firstEdit);
            }
            changes.push_back(item.edit);
        }
    }
    return changes;
}

}  // namespace

int RunSetup(const std::string& folderSettingsPath, bool yes, const std::string& command, const SetupConsole& console) {
    const Say& say = console.say;
    // Nobody to ask and no --yes: the changes are listed, none is made.
    const bool listOnly = !yes && !console.ask;
    const mailcheck::CheckedSettings checked =
        mailcheck::SettingsToCheck(folderSettingsPath, mailcheck::CurrentClientPlaces());
    if (!checked.missing.empty()) {
        say(std::string(kNoSettings) + checked.missing);
        return kSetupIncomplete;
    }
    say(std::string(kSetupHeading) + checked.path);
    const std::string recordPath = RecordPath(platform::FolderOf(checked.path));
    std::optional<std::vector<RecordEntry>> entries = LoadRecord(recordPath);
    if (!entries) {
        say(std::string(kBrokenRecord) + recordPath);
        return kSetupIncomplete;
    }
    const mailcheck::ClientsFound found =
        mailcheck::FindClients(mailcheck::CurrentClientPlaces(), checked.path, platform::ProgramFile());
    bool complete = true;
    bool proposed = false;
    for (const mailcheck::ClientFindings& client : found.clients) {
        bool byHand = false;
        const std::vector<mailcheck::ClientChange> changes = Proposals(client, found.targets, byHand, say);
        proposed = proposed || byHand || !changes.empty();
        complete = complete && !byHand;
        if (changes.empty()) {
            continue;
        }
        // The check stopped reading this client's files: what it proposes may not be all that counts.
        if (!client.ChangesSaid()) {
            say(std::string(kNotSure) + client.place);
            complete = false;
            continue;
        }
        if (AlreadySo(changes)) {
            say(std::string(kAllAlreadySo));
            continue;
        }
        if (listOnly) {
            complete = false;
            continue;
        }
        if (!yes && !console.ask(std::string(kAsk) + client.client + std::string(kAskEnd))) {
            say(std::string(kLeft));
            complete = false;
            continue;
        }
        complete = ApplyChanges(client.client, changes, recordPath, *entries, say) && complete;
    }
    if (!proposed) {
        say(std::string(kNothingToChange));
    }
    if (listOnly) {
        say("");
        say(std::string(kNoTerminal) + command + " --yes");
        return complete ? kSetupDone : kSetupIncomplete;
    }
    say("");
    say(std::string(kAfterHeading));
    const mailcheck::WholeCheck after = mailcheck::CheckEverything(folderSettingsPath);
    console.showCheck(after.report);
    return complete && after.clean ? kSetupDone : kSetupIncomplete;
}

int RunUndoSetup(const std::string& folderSettingsPath, const Say& say) {
    return UndoSetup(RecordFor(folderSettingsPath), say) ? kSetupDone : kSetupIncomplete;
}

}  // namespace mailsetup
