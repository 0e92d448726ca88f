// One client's changes made in its files, each file replaced whole once, with its copy as it was and the record.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mailcheck/ClientChange.h"
#include "mailsetup/SetupRecord.h"
#include "platform/ErrorNumber.h"

namespace mailsetup {

using Say = std::function<void(const std::string& line)>;

// Why file cannot be changed, as the setup and its undoing say it: the error, or the folder in its place.
std::string CannotChange(const std::string& file, platform::ErrorNumber error);

// Makes the changes of client (in their order, those of one file together) and says per file what became of it;
// the record at recordPath (entries, its contents) holds each changed file before it is changed. True when every
// change is made or was already so.
// Every file of changes holds them already (a client that reads the file another one's setup has changed).
bool AlreadySo(const std::vector<mailcheck::ClientChange>& changes);

bool ApplyChanges(const std::string& client, const std::vector<mailcheck::ClientChange>& changes,
                  const std::string& recordPath, std::vector<RecordEntry>& entries, const Say& say);

}  // namespace mailsetup
