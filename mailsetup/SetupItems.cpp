// The check's findings as items, each applied or undone alone by the setup's own steps.
#include "mailsetup/SetupItems.h"

#include <algorithm>
#include <optional>

#include "mailcheck/MailCheck.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailsetup/LeftAlone.h"
#include "mailsetup/SetupRecord.h"
#include "mailsetup/SetupTexts.h"
#include "mailsetup/UndoSetup.h"
#include "platform/PathParts.h"
#include "platform/ProfileSyntax.h"

namespace mailsetup {
namespace {

// The setup's console lines carry its indentation; a window shows each line alone.
std::string Unindented(std::string_view text) { return std::string(platform::TrimBlanks(text)); }

std::vector<SetupUndoItem> UndoableOf(const std::vector<RecordEntry>& entries) {
    std::vector<SetupUndoItem> undoable;
    for (const RecordEntry& entry : entries) {
        auto client = std::find_if(undoable.begin(), undoable.end(),
                                   [&entry](const SetupUndoItem& u) { return u.client == entry.client; });
        if (client == undoable.end()) {
            undoable.push_back({entry.client, {}});
            client = undoable.end() - 1;
        }
        client->files.push_back(entry.file);
    }
    return undoable;
}

}  // namespace

std::vector<SetupItem> ItemsOf(const mailcheck::ClientFindings& client, const mailcheck::CheckedTargets& targets) {
    std::vector<SetupItem> items;
    for (const mailcheck::Account& account : client.accounts) {
        if (account.change.empty()) {
            continue;
        }
        const std::string verdict = mailcheck::Judge(targets, account.source, account.value).text;
        SetupItem item{client.client,
                       client.place,
                       account.name,
                       mailcheck::Described(account),
                       verdict.starts_with(": ") ? verdict.substr(2) : verdict,
                       account.notes,
                       account.change,
                       "",
                       account.firstEdit,
                       account.edit,
                       ""};
        // The check did not read all of this client's files: what it proposes may not be all that counts.
        if (!client.ChangesSaid()) {
            item.byHand = Unindented(kNotSure) + client.place;
        } else if (account.edit.kind == mailcheck::ChangeKind::kNone) {
            item.byHand = Unindented(kByHand);
        } else {
            std::vector<mailcheck::ClientChange> changes{account.edit};
            if (account.firstEdit.kind != mailcheck::ChangeKind::kNone) {
                changes.insert(changes.begin(), account.firstEdit);
            }
            item.leftAlone = LeftAlone(changes);
            item.byHand = Unindented(item.leftAlone);
        }
        items.push_back(std::move(item));
    }
    return items;
}

SetupReview ReviewSetup(const std::string& folderSettingsPath, const std::string& launcherFile) {
    const mailcheck::FoundCheck check = mailcheck::CheckEverything(folderSettingsPath, launcherFile);
    SetupReview review;
    review.settingsPath = check.checked.path;
    review.recordPath = RecordPath(platform::FolderOf(check.checked.path));
    review.report = check.whole.report;
    review.clean = check.whole.clean;
    if (!check.checked.missing.empty()) {
        review.problem = std::string(kNoSettings) + check.checked.missing;
        return review;
    }
    for (const mailcheck::ClientFindings& client : check.found.clients) {
        std::vector<SetupItem> items = ItemsOf(client, check.found.targets);
        review.items.insert(review.items.end(), items.begin(), items.end());
    }
    const std::optional<std::vector<RecordEntry>> entries = LoadRecord(review.recordPath);
    if (!entries) {
        review.problem = std::string(kBrokenRecord) + review.recordPath;
        return review;
    }
    review.undoable = UndoableOf(*entries);
    return review;
}

bool ApplyItem(const SetupReview& review, const SetupItem& item, const Say& say) {
    const Say unindented = [&say](const std::string& line) { say(Unindented(line)); };
    if (!review.problem.empty() || !item.byHand.empty()) {
        say(review.problem.empty() ? item.byHand : review.problem);
        return false;
    }
    // Read again: another rotator or a launcher's setup may have written it since the review.
    std::optional<std::vector<RecordEntry>> entries = LoadRecord(review.recordPath);
    if (!entries) {
        say(std::string(kBrokenRecord) + review.recordPath);
        return false;
    }
    std::vector<mailcheck::ClientChange> changes;
    if (item.firstEdit.kind != mailcheck::ChangeKind::kNone) {
        changes.push_back(item.firstEdit);
    }
    changes.push_back(item.edit);
    return ApplyChanges(item.client, changes, review.recordPath, *entries, unindented);
}

bool UndoItem(const SetupReview& review, const SetupUndoItem& undo, const Say& say) {
    if (!review.problem.empty()) {
        say(review.problem);
        return false;
    }
    return UndoSetup(
        review.recordPath, [&say](const std::string& line) { say(Unindented(line)); }, undo.client);
}

bool WorthOffering(const SetupReview& review) {
    return review.problem.empty() && review.undoable.empty() &&
           std::any_of(review.items.begin(), review.items.end(),
                       [](const SetupItem& item) { return item.byHand.empty(); });
}

std::string LauncherBeside(const std::string& rotatorFile) {
    constexpr std::string_view kRotator = "rotator";
    const std::size_t name = rotatorFile.size() - platform::FileNameOf(rotatorFile).size();
    const std::size_t at = rotatorFile.rfind(kRotator);
    if (at == std::string::npos || at < name) {
        return "";
    }
    return rotatorFile.substr(0, at) + "launcher" + rotatorFile.substr(at + kRotator.size());
}

}  // namespace mailsetup
