// Outlook's accounts as the setup changes them: the values of an account's registry key that name its signatures,
// set with the previous values (their types, or their absence) kept in a dated registry file in the settings
// folder, and put back from it byte for byte.
#pragma once

#include <string>
#include <vector>

#include "mailcheck/ClientChange.h"
#include "mailsetup/ApplyChanges.h"
#include "mailsetup/SetupRecord.h"

namespace mailsetup {

// A record's or a change's file that is a registry key (HKEY_CURRENT_USER\...), not a file.
bool IsRegistryKey(const std::string& file);

// Outlook runs (its OUTLOOK.EXE is a process of this session): it reads the accounts' signatures when it starts and
// writes them back from what it holds, so they are changed only while it does not run.
bool OutlookRuns();

// Every value changes give key has that already.
bool RegistryAlreadySo(const std::string& key, const std::vector<const mailcheck::ClientChange*>& changes);

// Sets the values of key that changes give, after the record at recordPath (entries, its contents) holds the key
// and the copy of its values as they were; says what became of it. True when set or already so.
bool ChangeRegistryKey(const std::string& client, const std::string& key,
                       const std::vector<const mailcheck::ClientChange*>& changes, const std::string& recordPath,
                       std::vector<RecordEntry>& entries, const Say& say);

// Puts the values of the record's key back as its copy has them, unless they have changed since or Outlook runs.
bool PutRegistryKeyBack(const RecordEntry& entry, const Say& say);

}  // namespace mailsetup
