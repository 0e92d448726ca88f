// The line syntax of profile files as Windows' profile functions read it: section lines, key lines, names, blanks.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The blanks of profile lines: space, tab, carriage return, line feed, vertical tab, form feed, and Ctrl-Z.
bool IsBlank(char c);

// Drops the blanks around text: space, tab, carriage return, line feed, vertical tab, form feed, and Ctrl-Z, which
// files from DOS editors carry at their end.
std::string_view TrimBlanks(std::string_view text);

// Section and key names match without regard to letter case.
bool SameName(std::string_view a, std::string_view b);

// The name of a section line: a line whose first character after blanks is "[", up to the last "]", trimmed. A
// line without "]" is no section line.
std::optional<std::string_view> SectionName(std::string_view line);

struct KeyLine {
    std::string_view key;    // trimmed
    std::string_view value;  // trimmed, quotes kept
};

// The key and value of a line that holds "="; a line without one is no key.
std::optional<KeyLine> SplitKeyLine(std::string_view line);

}  // namespace platform
