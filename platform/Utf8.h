// UTF-8 as editors save it today: telling it from 8-bit text, and cutting it only between characters; and the
// byte-order marks that tell a file saved as UTF-8 or UTF-16.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The byte-order mark that editors save in front of a UTF-8 file; no part of its text.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// The mark in front of UTF-16 as Windows writes it, little-endian; and the big-endian order's.
constexpr std::string_view kUtf16ByteOrderMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// True when bytes begin with either order's UTF-16 mark: text that no 8-bit line rule can read.
constexpr bool StartsWithUtf16Mark(std::string_view bytes) {
    return bytes.starts_with(kUtf16ByteOrderMark) || bytes.starts_with(kUtf16BigEndianMark);
}

// True when text is well-formed UTF-8 (shortest forms, no surrogates, nothing above U+10FFFF); plain ASCII is.
bool IsUtf8(std::string_view text);

// The length of text without a UTF-8 character that a cut at a byte limit left unfinished at its end; the whole
// length when text ends in a whole character or is not UTF-8 before its end (8-bit text is never shortened).
std::size_t WholeCharactersLength(std::string_view text);

}  // namespace platform
