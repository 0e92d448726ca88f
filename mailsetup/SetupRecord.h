// What the setup changed, kept in the settings folder so that --undo-setup can put it back: per file the client,
// the dated copy of the file as it was (none where it was not there), and a mark of what the setup wrote, which
// tells whether the file has changed since.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ErrorNumber.h"

namespace mailsetup {

struct RecordEntry {
    std::string client;
    std::string file;
    std::string backup;  // empty: the file was not there before the setup
    std::string mark;    // ContentsMark of what the setup wrote; empty for Thunderbird's prefs.js, which the setup
                         // does not write but Thunderbird fills from user.js: only the setup's values go back
};

// The record of the settings folder.
std::string RecordPath(const std::string& settingsFolder);

// The entries at path; none where there is no record; nothing where it cannot be read as one.
std::optional<std::vector<RecordEntry>> LoadRecord(const std::string& path);

// Writes entries to path, or removes the record where there are none; 0 or the error of the failed step.
platform::ErrorNumber SaveRecord(const std::string& path, const std::vector<RecordEntry>& entries);

// A short mark of contents (64-bit FNV-1a, in hex): the same bytes, the same mark.
std::string ContentsMark(const std::string& contents);

// A name beside file for its copy as it was, with today's date and time, that no file has yet.
std::string BackupPath(const std::string& file);

// A path the record's lines can hold (no tab, no line end).
bool RecordHolds(const std::string& path);

}  // namespace mailsetup
