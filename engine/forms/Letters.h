// The letters of the 8-bit text that "Orvo.ini" holds: UTF-8 where the text is well-formed UTF-8, else
// Windows-1252, the code page the settings files of the older program were written in.
#pragma once

#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// How the settings file's 8-bit text is read.
enum class TextDecoding {
    kUtf8,
    kWindows1252,  // byte by byte
};

// The decoding of the text that pieces make together: UTF-8 when each is well-formed UTF-8. Each piece must end
// where a letter ends (a drawn signature's header and entry each end in a line end).
TextDecoding DecodingOf(std::initializer_list<std::string_view> pieces);

// The letters of text in decoding; in kUtf8, text must be well-formed UTF-8.
std::u32string LettersOf(std::string_view text, TextDecoding decoding);

// Appends the letters of text in decoding to letters, as LettersOf gives them.
void AppendLetters(std::u32string& letters, std::string_view text, TextDecoding decoding);

// The letters of text, read as UTF-8 when it is well-formed UTF-8 and byte by byte in Windows-1252 otherwise.
std::u32string LettersOf(std::string_view text);

// text read as LettersOf(text) reads it, written again in UTF-8.
std::string Utf8Of(std::string_view text);

// The Windows-1252 byte of letter; none where the code page has no byte for it. The five bytes the code page
// leaves undefined stand for the control letters of their own value, as Windows converts them.
std::optional<unsigned char> Windows1252Byte(char32_t letter);

// Appends letters, each below U+0080, to out as their bytes.
void AppendAscii(std::string& out, std::u32string_view letters);
inline void AppendAscii(std::string& out, std::string_view bytes) { out += bytes; }

// Appends letter to out in UTF-8.
void AppendUtf8(std::string& out, char32_t letter);

// Letters each once in the order they came, looked up in a set so that many distinct letters cost no more than
// their count.
struct LettersOnce {
    std::u32string letters;
    std::set<char32_t> seen;

    // Whether letter was new.
    bool Add(char32_t letter);
    void Add(std::u32string_view more);
};

// Appends letter to out in UTF-16, little-endian: two units for a letter beyond U+FFFF.
void AppendUtf16Le(std::string& out, char32_t letter);

// UTF-16 little-endian bytes as UTF-8, up to the first zero character (the end of a string Windows keeps).
std::string Utf8OfUtf16Le(std::string_view bytes);

// Calls take(line) for each of the lines of text (letters, or the bytes of ASCII text), split at CR LF, LF or a
// lone CR; a line end at the very end starts no further line.
template <typename C, typename Take>
void ForEachLine(std::basic_string_view<C> text, Take&& take) {
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != C{'\r'} && text[at] != C{'\n'}) {
            continue;
        }
        take(text.substr(start, at - start));
        if (text[at] == C{'\r'} && at + 1 < text.size() && text[at + 1] == C{'\n'}) {
            ++at;
        }
        start = at + 1;
    }
    if (start < text.size()) {
        take(text.substr(start));
    }
}

// True when every byte of text is below 0x80, where every decoding reads each byte as its own letter.
bool IsAscii(std::string_view text);

}  // namespace engine
