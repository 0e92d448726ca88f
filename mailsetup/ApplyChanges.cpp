// Applying a client's changes: the client's lock looked at, each file edited in memory, its old bytes kept beside
// it, the record written, then the file replaced.
#include "mailsetup/ApplyChanges.h"

#include <algorithm>
#include <optional>

#include "engine/model/Settings.h"
#include "mailcheck/CheckedTargets.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailsetup/ClientLock.h"
#include "mailsetup/EditedText.h"
#include "mailsetup/SetupTexts.h"
#include "mailsetup/WholeFile.h"
#include "platform/ErrorText.h"
#include "platform/PathParts.h"
#include "platform/System.h"

namespace mailsetup {

std::string CannotChange(const std::string& file, platform::ErrorNumber error) {
    if (platform::FolderExists(file)) {
        return std::string(kFolderInTheWay) + file;
    }
    return std::string(kCannotWrite) + platform::ErrorText(error) + std::string(kCannotWriteEnd) + file;
}

namespace {

std::optional<std::string> EditedFile(const std::optional<std::string>& before,
                                      const std::vector<const mailcheck::ClientChange*>& changes) {
    std::optional<std::string> after = before.value_or("");
    for (const mailcheck::ClientChange* change : changes) {
        after = after ? Edited(*after, *change) : std::nullopt;
    }
    return after;
}

// The changes grouped by their file, in the order of the first change of each.
std::vector<std::pair<std::string, std::vector<const mailcheck::ClientChange*>>> ByFile(
    const std::vector<mailcheck::ClientChange>& changes) {
    std::vector<std::pair<std::string, std::vector<const mailcheck::ClientChange*>>> files;
    for (const mailcheck::ClientChange& change : changes) {
        auto file =
            std::find_if(files.begin(), files.end(), [&change](const auto& f) { return f.first == change.file; });
        if (file == files.end()) {
            files.emplace_back(change.file, std::vector<const mailcheck::ClientChange*>{});
            file = files.end() - 1;
        }
        file->second.push_back(&change);
    }
    return files;
}

// Makes the changes in file; what the record is to hold of it goes into entries first.
bool ChangeFile(const std::string& client, const std::string& file,
                const std::vector<const mailcheck::ClientChange*>& changes, const std::string& recordPath,
                std::vector<RecordEntry>& entries, const Say& say) {
    platform::ErrorNumber error = platform::kNoError;
    const std::optional<std::string> before = ReadWholeFile(file, error);
    if (error != platform::kNoError) {
        say(CannotChange(file, error));
        return false;
    }
    // A file replaced whole would lose its other names, and the user's other copy would no longer follow it.
    if (before && platform::NameCountOf(file) > 1) {
        say(std::string(kHardLinked) + file);
        return false;
    }
    const std::optional<std::string> after = EditedFile(before, changes);
    if (!after || !RecordHolds(file)) {
        say(std::string(kNotSure) + file);
        return false;
    }
    if (after == before) {
        say(std::string(kAlreadySo) + file);
        return true;
    }
    auto held = std::find_if(entries.begin(), entries.end(), [&file](const RecordEntry& e) { return e.file == file; });
    const bool first = held == entries.end();
    const std::vector<RecordEntry> recorded = entries;
    if (first) {
        RecordEntry entry{client, file, before ? BackupPath(file) : "", ""};
        if (before && (error = WriteCopyOf(file, entry.backup, *before)) != platform::kNoError) {
            say(CannotChange(entry.backup, error));
            return false;
        }
        entries.push_back(entry);
        held = entries.end() - 1;
    }
    held->mark = ContentsMark(*after);
    // The record first: a file changed is always one that --undo-setup knows of.
    error = SaveRecord(recordPath, entries);
    const bool recordSaved = error == platform::kNoError;
    if (recordSaved) {
        error = ReplaceWholeFile(file, *after);
    }
    if (error != platform::kNoError) {
        say(CannotChange(recordSaved ? file : recordPath, error));
        if (first && !held->backup.empty()) {
            platform::RemoveFile(held->backup);
        }
        entries = recorded;
        SaveRecord(recordPath, entries);
        return false;
    }
    // Thunderbird takes user.js into prefs.js when it runs: the lines prefs.js has now are what undoing puts back.
    const std::string backup = held->backup;
    const std::string prefs = platform::PathInFolder(platform::FolderOf(file), "prefs.js");
    if (client == mailcheck::kThunderbird && first &&
        std::none_of(entries.begin(), entries.end(), [&prefs](const RecordEntry& e) { return e.file == prefs; })) {
        RecordEntry values{client, prefs, "", ""};
        const std::optional<std::string> prefsBefore = ReadWholeFile(prefs, error);
        if (prefsBefore) {
            values.backup = BackupPath(prefs);
            error = WriteCopyOf(prefs, values.backup, *prefsBefore);
        }
        if (error == platform::kNoError) {
            entries.push_back(values);
            error = SaveRecord(recordPath, entries);
        }
        if (error != platform::kNoError) {
            say(CannotChange(prefs, error));
        }
    }
    say(std::string(kChanged) + file +
        (backup.empty() ? std::string(kCreated) : std::string(kBackupOf) + backup + std::string(kBackupOfEnd)));
    return true;
}

}  // namespace

bool AlreadySo(const std::vector<mailcheck::ClientChange>& changes) {
    for (const auto& [file, ofFile] : ByFile(changes)) {
        platform::ErrorNumber error = platform::kNoError;
        const std::optional<std::string> before = ReadWholeFile(file, error);
        if (error != platform::kNoError || EditedFile(before, ofFile) != before) {
            return false;
        }
    }
    return true;
}

bool ApplyChanges(const std::string& client, const std::vector<mailcheck::ClientChange>& changes,
                  const std::string& recordPath, std::vector<RecordEntry>& entries, const Say& say) {
    const auto files = ByFile(changes);
    // Claws Mail's running instance answers on a socket whose name the setup does not make yet.
    if (client == mailcheck::kClaws) {
        for (const auto& file : files) {
            say(std::string(kClawsByHand) + file.first);
        }
        return false;
    }
    // Thunderbird writes its preferences when it ends: none of its profiles is changed while it runs.
    if (client == mailcheck::kThunderbird) {
        bool inUse = false;
        for (const auto& file : files) {
            const std::string profile = platform::FolderOf(file.first);
            if (ThunderbirdProfileInUse(profile)) {
                say(std::string(kThunderbirdRuns) + profile);
                inUse = true;
            }
        }
        if (inUse) {
            return false;
        }
    }
    bool all = true;
    for (const auto& [file, ofFile] : files) {
        all = ChangeFile(client, file, ofFile, recordPath, entries, say) && all;
    }
    return all;
}

}  // namespace mailsetup
