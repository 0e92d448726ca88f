// Undoing the setup from its record and the copies beside the files.
#include "mailsetup/UndoSetup.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/model/Settings.h"
#include "mailcheck/CheckedTargets.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailsetup/ClientLock.h"
#include "mailsetup/OutlookAccounts.h"
#include "mailsetup/SetupRecord.h"
#include "mailsetup/SetupTexts.h"
#include "mailsetup/ThunderbirdPrefs.h"
#include "mailsetup/WholeFile.h"
#include "platform/ErrorText.h"
#include "platform/PathParts.h"
#include "platform/System.h"

namespace mailsetup {
namespace {

// What became of one file of the record.
enum class Undone {
    kKept,      // it stays as it is, and in the record, for a later undo
    kBack,      // put back, its copy gone
    kCopyLeft,  // put back, but its copy could not be removed: said, and the undo is not complete
};

// Says why the entry's file stays as it is, with the copy that holds it as it was.
Undone LeftAsItIs(std::string_view why, const RecordEntry& entry, const Say& say) {
    say(std::string(why) + entry.file +
        (entry.backup.empty() ? "" : std::string(kChangedSinceEnd) + entry.backup + ")"));
    return Undone::kKept;
}

// The entry's file as it was, read from its copy: nothing where it was not there (kept true), or, said, where the
// copy cannot be read (kept false).
std::optional<std::string> Before(const RecordEntry& entry, bool& readable, const Say& say) {
    readable = true;
    if (entry.backup.empty()) {
        return std::nullopt;
    }
    platform::ErrorNumber error = platform::kNoError;
    std::optional<std::string> before = ReadWholeFile(entry.backup, error);
    if (!before) {
        say(CannotChange(entry.backup, error ? error : platform::kFileNotFound));
        readable = false;
    }
    return before;
}

// The copy is the file's own backup and no longer needed; one that cannot be removed is said.
Undone RemoveCopy(const std::string& copy, const Say& say) {
    if (copy.empty()) {
        return Undone::kBack;
    }
    const platform::ErrorNumber error = platform::RemoveFile(copy);
    if (error == platform::kNoError) {
        return Undone::kBack;
    }
    say("  " + std::string(kCopyStays) + platform::ErrorText(error) + std::string(kCannotWriteEnd) + copy);
    return Undone::kCopyLeft;
}

// Takes the setup's values out of Thunderbird's prefs.js again, before user.js, which names them, is put back.
// Without the setup's block in user.js they cannot be told from the user's own, so prefs.js, its copy and its
// line of the record stay.
Undone PutValuesBack(const RecordEntry& entry, const std::string& now, const Say& say) {
    platform::ErrorNumber error = platform::kNoError;
    const std::string userJsPath = platform::PathInFolder(platform::FolderOf(entry.file), "user.js");
    const std::string userJs = ReadWholeFile(userJsPath, error).value_or("");
    const std::vector<mailcheck::Preference> ours = BlockPreferences(userJs);
    if (ours.empty()) {
        return LeftAsItIs(kBlockGone, entry, say);
    }
    bool readable = true;
    const std::optional<std::string> before = Before(entry, readable, say);
    if (!readable) {
        return Undone::kKept;
    }
    const std::string back = WithPreferencesBack(now, before.value_or(""), ours);
    if (back != now && (error = ReplaceWholeFile(entry.file, back)) != platform::kNoError) {
        say(CannotChange(entry.file, error));
        return Undone::kKept;
    }
    say((back != now ? std::string(kValuesBack) : std::string(kNoValues)) + entry.file);
    return RemoveCopy(entry.backup, say);
}

// A file of the setup's own whose contents are no longer what the setup wrote.
bool ChangedSince(const RecordEntry& entry) {
    if (IsRegistryKey(entry.file) || entry.mark.empty()) {
        return false;
    }
    platform::ErrorNumber error = platform::kNoError;
    const std::optional<std::string> now = ReadWholeFile(entry.file, error);
    return !now || ContentsMark(*now) != entry.mark;
}

// Evolution's files name each other (the identity its signature, the signature its link to the script): one that
// stays as it is keeps every other with it, or the identity it stays in names a signature that is gone.
bool HeldTogether(const std::vector<RecordEntry>& entries, const std::string& client) {
    return std::any_of(entries.begin(), entries.end(), [&client](const RecordEntry& entry) {
        return entry.client == mailcheck::kEvolution && (client.empty() || client == entry.client) &&
               ChangedSince(entry);
    });
}

// Puts one file back, or says why it stays as it is.
Undone PutBack(const RecordEntry& entry, const Say& say) {
    if (IsRegistryKey(entry.file)) {
        return PutRegistryKeyBack(entry, say) ? Undone::kBack : Undone::kKept;
    }
    if (entry.client == mailcheck::kThunderbird && ThunderbirdProfileInUse(platform::FolderOf(entry.file))) {
        say(std::string(kThunderbirdRunsUndo) + platform::FolderOf(entry.file));
        return Undone::kKept;
    }
    if (entry.client == mailcheck::kClaws && ClawsRunning(platform::FolderOf(entry.file))) {
        say(std::string(kClawsRuns) + entry.file);
        return Undone::kKept;
    }
    platform::ErrorNumber error = platform::kNoError;
    const std::optional<std::string> now = ReadWholeFile(entry.file, error);
    if (entry.mark.empty()) {
        return PutValuesBack(entry, now.value_or(""), say);
    }
    if (!now || ContentsMark(*now) != entry.mark) {
        return LeftAsItIs(kChangedSince, entry, say);
    }
    bool readable = true;
    const std::optional<std::string> before = Before(entry, readable, say);
    if (!readable) {
        return Undone::kKept;
    }
    error = before ? ReplaceWholeFile(entry.file, *before) : platform::RemoveFile(entry.file);
    if (error != platform::kNoError) {
        say(CannotChange(entry.file, error));
        return Undone::kKept;
    }
    say((before ? std::string(kRestored) : std::string(kRemoved)) + entry.file);
    return RemoveCopy(entry.backup, say);
}

}  // namespace

bool UndoSetup(const std::string& recordPath, const Say& say, const std::string& client) {
    const std::optional<std::vector<RecordEntry>> entries = LoadRecord(recordPath);
    if (!entries) {
        say(std::string(kBrokenRecord) + recordPath);
        return false;
    }
    if (entries->empty()) {
        say(std::string(kNothingToUndo) + recordPath);
        return true;
    }
    std::vector<RecordEntry> kept;
    bool all = true;
    const bool evolutionHeld = HeldTogether(*entries, client);
    for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry) {
        if (!client.empty() && entry->client != client) {
            kept.insert(kept.begin(), *entry);
            continue;
        }
        const bool held = evolutionHeld && entry->client == mailcheck::kEvolution && !ChangedSince(*entry);
        const Undone undone = held ? LeftAsItIs(kKeptTogether, *entry, say) : PutBack(*entry, say);
        if (undone == Undone::kKept) {
            kept.insert(kept.begin(), *entry);
        }
        all = all && undone == Undone::kBack;
    }
    return SaveRecord(recordPath, kept) == platform::kNoError && all;
}

}  // namespace mailsetup
