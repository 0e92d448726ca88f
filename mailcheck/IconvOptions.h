// An iconv command's words read as glibc's iconv(1) reads them (argp): what it converts from and to.
#pragma once

#include <string>
#include <vector>

namespace mailcheck {

// A charset name as glibc compares it: capitals, without '-', '_' and the "//..." suffix, its common aliases
// folded into one (UTF8, CP1252, LATIN1, ASCII); empty stays empty.
std::string NormalCharset(const std::string& name);

struct IconvOptions {
    std::string from;         // NormalCharset of -f; empty where none is given (iconv takes the locale's)
    std::string to;           // NormalCharset of -t; empty where none is given
    std::string fromAsGiven;  // -f's value as written
    std::string toAsGiven;
    bool dropsInvalid = false;  // -c, or //IGNORE on either: what cannot be converted is left out, not the rest
    bool understood = true;     // false where a word is none of iconv's options the check follows, or -o
};

// words: the iconv command, its name first.
IconvOptions ReadIconvOptions(const std::vector<std::string>& words);

}  // namespace mailcheck
