// The one reading of "Orvo.ini" that every part goes through: its sections, header texts, entries with their
// lines and attributes, the keys of its [Files] section, and what Sigs makes of the entries, all by the line rules
// of LineReader (8-bit lines, a Ctrl-Z as the end, a UTF-8 mark before the first line passed over).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/EntryAttributes.h"
#include "engine/EntryList.h"
#include "engine/LineFile.h"

namespace engine {

// Lines as the line reader splits them, numbered from 1; count 0 for none.
struct LineSpan {
    std::uint64_t first = 0;
    std::uint64_t count = 0;
};

// A [Header] section line and the header text after it, which its next comment line closes. An open one runs to
// the end of the file, over any [Body] line: the signature then has no entry.
struct HeaderText {
    std::uint64_t sectionLine = 0;
    LineSpan text;
    bool closed = false;
};

// Entry k: the text after the k-th comment line of the body, up to the next comment line; the last comment line
// opens an entry only when text that is not empty follows it.
struct BodyEntry {
    std::uint64_t commentLine = 0;
    LineSpan text;
    EntryAttributes attributes;
};

// A key line of the first [Files] section, wherever that section stands; in the body its lines are entry text too.
// Read by the line rules, which end the file at a Ctrl-Z: the values the programs use come from the profile reader
// (LoadSettings), which reads past one and, on Windows, also ends a line at a line feed alone.
struct FilesKey {
    std::string key;
    std::string value;
    std::uint64_t line = 0;
};

struct SettingsFile {
    std::vector<HeaderText> headers;
    std::uint64_t bodyLine = 0;  // the [Body] section line; 0: none, and no entry
    std::vector<BodyEntry> entries;
    std::uint64_t lastCommentLine = 0;  // of the body; it opens no entry unless it is the last entry's
    std::uint64_t filesLine = 0;        // the first [Files] section line; 0: none
    std::vector<FilesKey> files;
    std::uint64_t lines = 0;
    // Of Sigs and every body line: any edit of the entries, or of Sigs, changes it.
    std::uint64_t fingerprint = 0;
};

// Section lines are told by their first characters, as the writer's scan views them.
constexpr std::size_t kSectionView = 10;
// A line of a signature keeps at most this many characters.
constexpr std::size_t kCopyLine = 81;

// Reads the whole file from its first line. Memory grows with the entries, never with their text.
SettingsFile ReadSettingsFile(LineReader& input, std::int32_t sigs);

// The entries a draw with a Draw key chooses among: 1 to Sigs of those the file holds (every one with a negative
// Sigs, entry 1 with Sigs 0).
EntryList EntriesToDraw(const SettingsFile& file, std::int32_t sigs);

// The range of today's draw without a Draw key: Sigs as it stands (a number beyond the entries gives the header
// alone), or with a negative Sigs every entry the file holds.
std::uint64_t ClassicDrawRange(const SettingsFile& file, std::int32_t sigs);

// The key line of key in the first [Files] section, or 0 where it is not there.
std::uint64_t FilesKeyLine(const SettingsFile& file, std::string_view key);

}  // namespace engine
