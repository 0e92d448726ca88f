// UTF-8 as editors save it today: telling it from 8-bit text, and cutting it only between characters.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The byte-order mark that editors save in front of a UTF-8 file; no part of its text.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// True when text is well-formed UTF-8 (shortest forms, no surrogates, nothing above U+10FFFF); plain ASCII is.
bool IsUtf8(std::string_view text);

// The length of text without a UTF-8 character that a cut at a byte limit left unfinished at its end; the whole
// length when text ends in a whole character or is not UTF-8 before its end (8-bit text is never shortened).
std::size_t WholeCharactersLength(std::string_view text);

}  // namespace platform
