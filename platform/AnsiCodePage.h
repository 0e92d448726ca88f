// Letters in the ANSI code page: the one Windows' 8-bit programs (Eudora, Outlook's .txt signatures) read a file
// in without a byte-order mark, on this system; natively Windows-1252, the code page of Western Windows.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The bytes of letter in the ANSI code page, as the system converts it without best-fit substitutes (no "a" for
// "ä"); none where the code page has no such letter.
std::optional<std::string> AnsiBytesOf(char32_t letter);

}  // namespace platform
