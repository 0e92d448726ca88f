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

// text with its ASCII capitals made small, for a search or a set that ignores case.
std::string LowerCase(std::string_view text);

}  // namespace platform
