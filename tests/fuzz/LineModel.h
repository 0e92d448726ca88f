// The line rules written the plainest way, byte by byte over a whole file: the fuzz targets' reference.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/LineEnds.h"

namespace fuzzing {

// Every line of bytes in full: up to a carriage return, which takes one line feed after it along, or by the
// native rules up to a line feed too; a Ctrl-Z or the end of the data ends the file, and a last line without its
// line end still counts. A UTF-8 mark at the very start is no part of the first line.
inline std::vector<std::string> ModelLines(std::string_view bytes, platform::LineRules rules) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of(rules.lineFeedEndsLine ? std::string_view("\r\n", 2) : "\r", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(bytes.substr(start));
            break;
        }
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

inline bool ModelIsComment(std::string_view line) { return !line.empty() && line.front() == ';'; }

// The lines of a file the line writer made: each followed by the rules' line end, none holding a byte that ends a
// line when read back by those rules. False for any other bytes, which no line writer can have made.
inline bool SplitWrittenLines(std::string_view bytes, std::vector<std::string>& lines, platform::LineRules rules) {
    const std::string_view lineEnd = rules.lineEnd;
    const std::string_view ends = rules.lineFeedEndsLine ? std::string_view("\r\n", 2) : "\r";
    lines.clear();
    while (!bytes.empty()) {
        std::size_t end = bytes.find(lineEnd);
        if (end == std::string_view::npos || bytes.substr(0, end).find_first_of(ends) != std::string_view::npos) {
            return false;
        }
        lines.emplace_back(bytes.substr(0, end));
        bytes.remove_prefix(end + lineEnd.size());
    }
    return true;
}

}  // namespace fuzzing
