// Lines found by their LF, a CR before it taken as part of the line end.
#include "mailsetup/TextLines.h"

namespace mailsetup {

std::vector<TextLine> SplitTextLines(std::string_view contents) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (start < contents.size()) {
        const std::size_t newline = contents.find('\n', start);
        std::size_t end = newline == std::string_view::npos ? contents.size() : newline;
        const std::size_t next = newline == std::string_view::npos ? contents.size() : newline + 1;
        if (end > start && contents[end - 1] == '\r') {
            --end;
        }
        lines.push_back({start, end, next, contents.substr(start, end - start)});
        start = next;
    }
    return lines;
}

std::string LineEndOf(std::string_view contents) {
    const std::size_t first = contents.find('\n');
    return first != std::string_view::npos && first > 0 && contents[first - 1] == '\r' ? "\r\n" : "\n";
}

}  // namespace mailsetup
