// Applying a client's changes: the client's lock looked at, each file edited in memory, its old bytes kept beside
// it, the record written, then the file replaced.
#include "mailsetup/ApplyChanges.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/model/Settings.h"
#include "mailcheck/CheckedTargets.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailsetup/ClientLock.h"
#include "mailsetup/EditedText.h"
#include "mailsetup/EvolutionSignature.h"
#include "mailsetup/LeftAlone.h"
#include "mailsetup/OutlookAccounts.h"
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

bool Executable(const std::vector<const mailcheck::ClientChange*>& changes) {
    return std::any_of(changes.begin(), changes.end(), [](const auto* change) { return change->executable; });
}

bool IsExecutable(const std::string& file) {
    std::error_code error;
    return (std::filesystem::status(file, error).permissions() & std::filesystem::perms::owner_exec) !=
           std::filesystem::perms::none;
}

// Lets whoever may read the file run it, as chmod +x does under the usual umask.
platform::ErrorNumber MakeExecutable(const std::string& file) {
    using std::filesystem::perms;
    std::error_code error;
    const perms now = std::filesystem::status(file, error).permissions();
    perms exec = perms::owner_exec;
    exec |= (now & perms::group_read) != perms::none ? perms::group_exec : perms::none;
    exec |= (now & perms::others_read) != perms::none ? perms::others_exec : perms::none;
    std::filesystem::permissions(file, exec, std::filesystem::perm_options::add, error);
    return error ? platform::kAccessDenied : platform::kNoError;
}

// The link is there and names target.
bool LinkAlreadySo(const std::string& link, const std::string& target) {
    std::error_code error;
    return std::filesystem::is_symlink(link, error) && std::filesystem::read_symlink(link, error) == target;
}

// Makes link, where nothing is, a symbolic link to the one value of change; the record holds it first, marked by
// the contents it leads to.
bool MakeLink(const std::string& client, const mailcheck::ClientChange& change, const std::string& recordPath,
              std::vector<RecordEntry>& entries, const Say& say) {
    const std::string& target = change.values.front().second;
    std::error_code error;
    if (LinkAlreadySo(change.file, target)) {
        say(std::string(kAlreadySo) + change.file);
        return true;
    }
    platform::ErrorNumber readError = platform::kNoError;
    const std::optional<std::string> contents = ReadWholeFile(target, readError);
    if (std::filesystem::symlink_status(change.file, error).type() != std::filesystem::file_type::not_found ||
        !contents || !RecordHolds(change.file)) {
        say(std::string(kNotSure) + change.file);
        return false;
    }
    entries.push_back({client, change.file, "", ContentsMark(*contents)});
    platform::ErrorNumber saved = SaveRecord(recordPath, entries);
    if (saved == platform::kNoError) {
        std::filesystem::create_directories(platform::FolderOf(change.file), error);
        std::filesystem::create_symlink(target, change.file, error);
    }
    if (saved != platform::kNoError || error) {
        say(CannotChange(saved != platform::kNoError ? recordPath : change.file,
                         saved != platform::kNoError ? saved : platform::kAccessDenied));
        entries.pop_back();
        SaveRecord(recordPath, entries);
        return false;
    }
    say(std::string(kChanged) + change.file + std::string(kCreated));
    return true;
}

// Makes the changes in file; what the record is to hold of it goes into entries first.
bool ChangeFile(const std::string& client, const std::string& file,
                const std::vector<const mailcheck::ClientChange*>& changes, const std::string& recordPath,
                std::vector<RecordEntry>& entries, const Say& say) {
    platform::ErrorNumber error = platform::kNoError;
    const std::optional<std::string> before = ReadWholeFile(file, error);
    const std::optional<std::string> after = error == platform::kNoError ? EditedFile(before, changes) : std::nullopt;
    if (const std::string refused = FileRefusal(file, before, error, after); !refused.empty()) {
        say(refused);
        return false;
    }
    const bool executable = Executable(changes);
    if (after == before && (!executable || IsExecutable(file))) {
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
    if (recordSaved && error == platform::kNoError && executable) {
        error = MakeExecutable(file);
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
    const std::vector<mailcheck::ClientChange> plain = EvolutionFileChanges(changes);
    for (const auto& [file, ofFile] : ByFile(plain)) {
        if (IsRegistryKey(file)) {
            if (!RegistryAlreadySo(file, ofFile)) {
                return false;
            }
            continue;
        }
        if (ofFile.front()->kind == mailcheck::ChangeKind::kLink) {
            if (!LinkAlreadySo(file, ofFile.front()->values.front().second)) {
                return false;
            }
            continue;
        }
        platform::ErrorNumber error = platform::kNoError;
        const std::optional<std::string> before = ReadWholeFile(file, error);
        if (error != platform::kNoError || EditedFile(before, ofFile) != before ||
            (Executable(ofFile) && !IsExecutable(file))) {
            return false;
        }
    }
    return true;
}

bool ApplyChanges(const std::string& client, const std::vector<mailcheck::ClientChange>& changes,
                  const std::string& recordPath, std::vector<RecordEntry>& entries, const Say& say) {
    const std::vector<mailcheck::ClientChange> plain = EvolutionFileChanges(changes);
    const auto files = ByFile(plain);
    // Claws Mail writes accountrc when it ends, over any change made meanwhile.
    if (client == mailcheck::kClaws) {
        bool running = false;
        for (const auto& file : files) {
            if (ClawsRunning(platform::FolderOf(file.first))) {
                say(std::string(kClawsRuns) + file.first);
                running = true;
            }
        }
        if (running) {
            return false;
        }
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
    // Outlook takes its accounts' signatures in when it starts and writes them back: nothing of it while it runs,
    // not even the settings file's new target, which the accounts are to take together with it.
    if (client == mailcheck::kOutlook && OutlookRuns()) {
        for (const auto& file : files) {
            say(std::string(kOutlookRuns) + file.first);
        }
        return false;
    }
    bool all = true;
    for (const auto& [file, ofFile] : files) {
        all = (IsRegistryKey(file) ? ChangeRegistryKey(client, file, ofFile, recordPath, entries, say)
               : ofFile.front()->kind == mailcheck::ChangeKind::kLink
                   ? MakeLink(client, *ofFile.front(), recordPath, entries, say)
                   : ChangeFile(client, file, ofFile, recordPath, entries, say)) &&
              all;
        // Evolution's files name each other (the identity its signature, the signature its link to the script):
        // none is made after one that could not be, so that no identity names a signature that is not whole.
        if (!all && client == mailcheck::kEvolution) {
            break;
        }
    }
    return all;
}

}  // namespace mailsetup
