// The key files several mail clients keep (Thunderbird's profiles.ini, aerc's accounts.conf, Claws Mail's
// accountrc, Evolution's sources): sections of keys, read within the bounds of ReadLines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mailcheck/ClientFile.h"
#include "mailcheck/ClientReport.h"
#include "platform/ProfileSyntax.h"

namespace mailcheck {

struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;  // in file order, values trimmed

    // The last value of key (letter case counts, as these clients have it), or fallback.
    std::string Value(const std::string& key, const std::string& fallback = "") const;
    bool Has(const std::string& key) const;
};

struct IniFile {
    FileRead read;
    std::vector<IniSection> sections;
};

// What ends a key's name: "=" in most key files; aerc's reader (go-ini) takes ":" as well, the first of the two in
// the line, so that "signature-cmd: cat x" is the key signature-cmd.
constexpr std::string_view kEqualsSign = "=";
constexpr std::string_view kEqualsOrColon = "=:";

// One line of a key file as its reading takes it: a blank line or one that starts with "#" or ";" is a comment; a
// section line names its section; any other line with one of delimiters is a key.
struct IniLine {
    bool comment = false;
    std::optional<std::string_view> section;
    std::optional<platform::KeyLine> key;
};
IniLine ReadIniLine(std::string_view line, std::string_view delimiters = kEqualsSign);

// Reads path as far as budget allows, which also bounds the keys kept; lines before the first section line and
// lines without "=" belong to no key.
IniFile ReadIniFile(const std::string& path, ReadBudget& budget, std::string_view delimiters = kEqualsSign);

// The sections of one name as one, at the place of the first, their keys in file order (so that a later value of a
// key wins): the reading of go-ini, which aerc's files have.
std::vector<IniSection> MergedSections(std::vector<IniSection> sections);

// The key file at path that a client keeps its settings in: the client is found where the file is there, and a read
// that failed is one of its problems. No sections where there is no file.
IniFile ReadClientIniFile(const std::string& path, ClientFindings& findings, std::string_view delimiters = kEqualsSign);

}  // namespace mailcheck
