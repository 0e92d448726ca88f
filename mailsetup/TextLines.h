// A client's file of lines as the setup edits it: each line's place in the bytes, and the line end it uses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mailsetup {

struct TextLine {
    std::size_t start = 0;  // its first byte
    std::size_t end = 0;    // where its line end (CRLF or LF) begins
    std::size_t next = 0;   // the first byte of the next line (the size of the text after the last)
    std::string_view text;
};

std::vector<TextLine> SplitTextLines(std::string_view contents);

// The line end of contents: CRLF where its first line has one, else LF.
std::string LineEndOf(std::string_view contents);

}  // namespace mailsetup
