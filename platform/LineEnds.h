// The line ends of text files: which bytes end a line when reading, and what ends a line when writing.
#pragma once

#include <string_view>

namespace platform {

struct LineRules {
    // A carriage return always ends a line and takes one line feed after it along; with this set, a line feed
    // alone ends a line too, instead of being text.
    bool lineFeedEndsLine;
    // Written after every line.
    std::string_view lineEnd;
};

// Windows' text files, as the programs have always read and written them.
inline constexpr LineRules kWindowsLineRules{false, "\r\n"};
// Text files elsewhere: any of CR LF, LF and CR ends a line, so that files from Windows and from Linux editors read
// alike, and written lines end in a line feed alone, which terminal mail clients pass on unchanged.
inline constexpr LineRules kPosixLineRules{true, "\n"};

// The rules of the platform the program runs on.
LineRules TextLineRules();

}  // namespace platform
