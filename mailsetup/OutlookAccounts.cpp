// Outlook's accounts in the registry: the values changed only while Outlook does not run, the record and the
// dated registry file of the values as they were written before any value is, and the values put back from it.
#include "mailsetup/OutlookAccounts.h"

#include <algorithm>
#include <optional>

#include "engine/forms/Letters.h"
#include "engine/model/Settings.h"
#include "mailcheck/CheckedTargets.h"
#include "mailsetup/RegistryFile.h"
#include "mailsetup/SetupTexts.h"
#include "mailsetup/WholeFile.h"
#include "platform/ErrorText.h"
#include "platform/PathParts.h"
#include "platform/Registry.h"
#include "platform/RunningPrograms.h"
#include "platform/System.h"

namespace mailsetup {
namespace {

constexpr std::string_view kOutlookProgram = "OUTLOOK.EXE";
// The name the dated copies of the accounts' values are made from, in the settings folder beside the record.
constexpr std::string_view kCopyName = "Outlook.reg";

std::string PathUnderRoot(const std::string& key) { return key.substr(mailcheck::kUserRegistryRoot.size()); }

std::string CannotWrite(const std::string& what, platform::ErrorNumber error) {
    return std::string(kCannotWrite) + platform::ErrorText(error) + std::string(kCannotWriteEnd) + what;
}

// A signature's name as the value is to hold it: UTF-16 with its closing zero, in a value of the type it has (a
// text value stays one), else in a binary value, as Outlook keeps them.
platform::RawRegistryValue SignatureValue(const std::optional<platform::RawRegistryValue>& before,
                                          const std::string& signature) {
    platform::RawRegistryValue value;
    value.type = before && (before->type == platform::kRegistryText || before->type == platform::kRegistryExpandText)
                     ? before->type
                     : platform::kRegistryBinary;
    for (const char32_t letter : engine::LettersOf(signature)) {
        engine::AppendUtf16Le(value.bytes, letter);
    }
    value.bytes.append(2, '\0');
    return value;
}

std::vector<KeptValue> ValuesNow(const std::string& key, const std::vector<KeptValue>& names) {
    std::vector<KeptValue> now;
    for (const KeptValue& kept : names) {
        now.push_back({kept.name, platform::UserRegistryRawValue(PathUnderRoot(key), kept.name)});
    }
    return now;
}

// The values changes give, each once (the last one given wins).
std::vector<KeptValue> Wanted(const std::string& key, const std::vector<const mailcheck::ClientChange*>& changes) {
    std::vector<KeptValue> wanted;
    for (const mailcheck::ClientChange* change : changes) {
        for (const auto& [name, signature] : change->values) {
            const std::optional<platform::RawRegistryValue> before =
                platform::UserRegistryRawValue(PathUnderRoot(key), name);
            auto held = std::find_if(wanted.begin(), wanted.end(),
                                     [&wantedName = name](const KeptValue& k) { return k.name == wantedName; });
            if (held == wanted.end()) {
                wanted.push_back({name, {}});
                held = wanted.end() - 1;
            }
            held->value = SignatureValue(before, signature);
        }
    }
    return wanted;
}

// Sets or removes each value; 0 or the first error.
platform::ErrorNumber SetValues(const std::string& key, const std::vector<KeptValue>& values) {
    platform::ErrorNumber first = platform::kNoError;
    for (const KeptValue& kept : values) {
        const platform::ErrorNumber error =
            kept.value ? platform::SetUserRegistryValue(PathUnderRoot(key), kept.name, *kept.value)
                       : platform::RemoveUserRegistryValue(PathUnderRoot(key), kept.name);
        first = first ? first : error;
    }
    return first;
}

// The values of names in key as they are once wanted is set.
std::vector<KeptValue> After(const std::string& key, const std::vector<KeptValue>& names,
                             const std::vector<KeptValue>& wanted) {
    std::vector<KeptValue> after = ValuesNow(key, names);
    for (KeptValue& value : after) {
        for (const KeptValue& given : wanted) {
            if (given.name == value.name) {
                value.value = given.value;
            }
        }
    }
    return after;
}

}  // namespace

bool IsRegistryKey(const std::string& file) { return file.starts_with(mailcheck::kUserRegistryRoot); }

bool OutlookRuns() { return platform::ProgramRunsNamed(std::string(kOutlookProgram)); }

bool RegistryAlreadySo(const std::string& key, const std::vector<const mailcheck::ClientChange*>& changes) {
    const std::vector<KeptValue> wanted = Wanted(key, changes);
    return ValuesNow(key, wanted) == wanted;
}

bool ChangeRegistryKey(const std::string& client, const std::string& key,
                       const std::vector<const mailcheck::ClientChange*>& changes, const std::string& recordPath,
                       std::vector<RecordEntry>& entries, const Say& say) {
    if (!platform::UserRegistryKeyExists(PathUnderRoot(key)) || !RecordHolds(key)) {
        say(CannotWrite(key, platform::kFileNotFound));
        return false;
    }
    const std::vector<KeptValue> wanted = Wanted(key, changes);
    const std::vector<KeptValue> before = ValuesNow(key, wanted);
    if (before == wanted) {
        say(std::string(kAlreadySo) + key);
        return true;
    }
    auto held = std::find_if(entries.begin(), entries.end(), [&key](const RecordEntry& e) { return e.file == key; });
    const bool first = held == entries.end();
    const std::vector<RecordEntry> recorded = entries;
    // The copy holds every value the setup has given the key, each as it was before the first setup that gave it.
    platform::ErrorNumber error = platform::kNoError;
    std::vector<KeptValue> kept;
    if (!first) {
        const std::optional<std::string> text = ReadWholeFile(held->backup, error);
        const std::optional<std::vector<KeptValue>> earlier = text ? ReadRegistryFileText(*text) : std::nullopt;
        if (!earlier) {
            say(CannotWrite(held->backup, error ? error : platform::kFileNotFound));
            return false;
        }
        kept = *earlier;
    }
    bool more = first;
    for (const KeptValue& value : before) {
        if (std::none_of(kept.begin(), kept.end(), [&](const KeptValue& k) { return k.name == value.name; })) {
            kept.push_back(value);
            more = true;
        }
    }
    const std::string copy =
        first ? BackupPath(platform::PathInFolder(platform::FolderOf(recordPath), std::string(kCopyName)))
              : held->backup;
    if (more && (error = ReplaceWholeFile(copy, RegistryFileText(key, kept))) != platform::kNoError) {
        say(CannotWrite(copy, error));
        return false;
    }
    if (first) {
        entries.push_back({client, key, copy, ""});
        held = entries.end() - 1;
    }
    held->mark = ContentsMark(RegistryFileText(key, After(key, kept, wanted)));
    // The record first: a value changed is always one that --undo-setup knows of.
    error = SaveRecord(recordPath, entries);
    const bool recordSaved = error == platform::kNoError;
    if (recordSaved) {
        error = SetValues(key, wanted);
    }
    if (error != platform::kNoError) {
        say(CannotWrite(recordSaved ? key : recordPath, error));
        SetValues(key, before);
        if (first) {
            platform::RemoveFile(copy);
        }
        entries = recorded;
        SaveRecord(recordPath, entries);
        return false;
    }
    say(std::string(kChanged) + key + std::string(kBackupOf) + copy + std::string(kBackupOfEnd));
    return true;
}

bool PutRegistryKeyBack(const RecordEntry& entry, const Say& say) {
    if (OutlookRuns()) {
        say(std::string(kOutlookRuns) + entry.file);
        return false;
    }
    platform::ErrorNumber error = platform::kNoError;
    const std::optional<std::string> text = ReadWholeFile(entry.backup, error);
    const std::optional<std::vector<KeptValue>> kept = text ? ReadRegistryFileText(*text) : std::nullopt;
    if (!kept) {
        say(CannotWrite(entry.backup, error ? error : platform::kFileNotFound));
        return false;
    }
    if (ContentsMark(RegistryFileText(entry.file, ValuesNow(entry.file, *kept))) != entry.mark) {
        say(std::string(kChangedSince) + entry.file + std::string(kChangedSinceEnd) + entry.backup + ")");
        return false;
    }
    if ((error = SetValues(entry.file, *kept)) != platform::kNoError) {
        say(CannotWrite(entry.file, error));
        return false;
    }
    platform::RemoveFile(entry.backup);
    say(std::string(kRestored) + entry.file);
    return true;
}

}  // namespace mailsetup
