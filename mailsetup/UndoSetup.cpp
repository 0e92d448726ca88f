// Undoing the setup from its record and the copies beside the files.
#include "mailsetup/UndoSetup.h"

#include <optional>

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

// Takes the setup's values out of Thunderbird's prefs.js again, before user.js, which names them, is put back.
bool PutValuesBack(const RecordEntry& entry, const std::string& now, const Say& say) {
    platform::ErrorNumber error = platform::kNoError;
    const std::string before = entry.backup.empty() ? "" : ReadWholeFile(entry.backup, error).value_or("");
    const std::string userJs =
        ReadWholeFile(platform::PathInFolder(platform::FolderOf(entry.file), "user.js"), error).value_or("");
    const std::string back = WithPreferencesBack(now, before, BlockPreferences(userJs));
    if (back != now && (error = ReplaceWholeFile(entry.file, back)) != platform::kNoError) {
        say(std::string(kCannotWrite) + platform::ErrorText(error) + std::string(kCannotWriteEnd) + entry.file);
        return false;
    }
    if (!entry.backup.empty()) {
        platform::RemoveFile(entry.backup);
    }
    say(std::string(kValuesBack) + entry.file);
    return true;
}

// Puts one file back; false, and said why, where it stays as it is.
bool PutBack(const RecordEntry& entry, const Say& say) {
    if (IsRegistryKey(entry.file)) {
        return PutRegistryKeyBack(entry, say);
    }
    if (entry.client == mailcheck::kThunderbird && ThunderbirdProfileInUse(platform::FolderOf(entry.file))) {
        say(std::string(kThunderbirdRuns) + platform::FolderOf(entry.file));
        return false;
    }
    if (entry.client == mailcheck::kClaws && ClawsRunning(platform::FolderOf(entry.file))) {
        say(std::string(kClawsRuns) + entry.file);
        return false;
    }
    platform::ErrorNumber error = platform::kNoError;
    const std::optional<std::string> now = ReadWholeFile(entry.file, error);
    if (entry.mark.empty()) {
        return PutValuesBack(entry, now.value_or(""), say);
    }
    if (!now || ContentsMark(*now) != entry.mark) {
        say(std::string(kChangedSince) + entry.file +
            (entry.backup.empty() ? "" : std::string(kChangedSinceEnd) + entry.backup + ")"));
        return false;
    }
    std::optional<std::string> before;
    if (!entry.backup.empty() && !(before = ReadWholeFile(entry.backup, error))) {
        say(std::string(kCannotWrite) + platform::ErrorText(error ? error : platform::kFileNotFound) +
            std::string(kCannotWriteEnd) + entry.backup);
        return false;
    }
    error = before ? ReplaceWholeFile(entry.file, *before) : platform::RemoveFile(entry.file);
    if (error != platform::kNoError) {
        say(std::string(kCannotWrite) + platform::ErrorText(error) + std::string(kCannotWriteEnd) + entry.file);
        return false;
    }
    if (before) {
        platform::RemoveFile(entry.backup);
    }
    say((before ? std::string(kRestored) : std::string(kRemoved)) + entry.file);
    return true;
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
    for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry) {
        const bool others = !client.empty() && entry->client != client;
        if (others || !PutBack(*entry, say)) {
            kept.insert(kept.begin(), *entry);
            all = all && others;
        }
    }
    return SaveRecord(recordPath, kept) == platform::kNoError && all;
}

}  // namespace mailsetup
