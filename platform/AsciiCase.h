// Letter case as the programs' names and keywords ignore it: the ASCII letters only, in any locale, since the
// bytes above them are letters of whichever 8-bit code page or UTF-8 a file is in.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Section and key names, keywords and file name endings match without regard to letter case.
bool SameName(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view start);
bool EndsWithNoCase(std::string_view text, std::string_view end);

// A letter (a byte or a code point) with an ASCII capital made small.
constexpr char32_t LowerAscii(char32_t letter) {
    return letter >= U'A' && letter <= U'Z' ? letter - U'A' + U'a' : letter;
}

// StartsWithNoCase for text of code points as well, as a signature's letters are, against an ASCII start.
template <typename Letter>
bool StartsWithNoCase(std::basic_string_view<Letter> text, std::string_view start) {
    if (text.size() < start.size()) {
        return false;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (LowerAscii(static_cast<char32_t>(text[i])) != LowerAscii(static_cast<unsigned char>(start[i]))) {
            return false;
        }
    }
    return true;
}

// text with its ASCII capitals made small, for a search or a set that ignores case.
std::string LowerCase(std::string_view text);

}  // namespace platform
