// The letters of the 8-bit text that "Orvo.ini" holds: UTF-8 where the text is well-formed UTF-8, else
// Windows-1252, the code page the settings files of the older program were written in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The letters of text, read as UTF-8 when it is well-formed UTF-8 and byte by byte in Windows-1252 otherwise.
std::u32string LettersOf(std::string_view text);

// The Windows-1252 byte of letter; none where the code page has no byte for it. The five bytes the code page
// leaves undefined stand for the control letters of their own value, as Windows converts them.
std::optional<unsigned char> Windows1252Byte(char32_t letter);

// Appends letter to out in UTF-8.
void AppendUtf8(std::string& out, char32_t letter);

// Appends letter to out in UTF-16, little-endian: two units for a letter beyond U+FFFF.
void AppendUtf16Le(std::string& out, char32_t letter);

// The lines of text, split at CR LF, LF or a lone CR; a line end at the very end starts no further line.
std::vector<std::u32string_view> LinesOf(std::u32string_view text);

}  // namespace engine
