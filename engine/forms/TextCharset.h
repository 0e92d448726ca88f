// The encodings a text target can be written in, for clients that read a file in one encoding whatever the user
// saved "Orvo.ini" in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class TextCharset {
    kUnchanged,  // the settings file's own bytes, as every text target is written without a charset key
    kUtf8,
    kUtf8Bom,  // UTF-8 behind its byte-order mark
    kUtf16,    // UTF-16 little-endian behind its byte-order mark, as Windows' "Unicode" files
    kAnsi,     // the system's ANSI code page; natively Windows-1252, that of Western Windows
    // kAnsi while it holds every letter of the text, else kUtf16: the plain text that loses no letter and stays
    // in the code page that Windows programs read a file without a byte-order mark in, wherever that serves.
    kAnsiElseUtf16,
};

// The charset a charset key's value names ("utf-8", "utf-8-bom", "utf-16", "ansi", in any case); kUnchanged for an
// empty value, none for a value that names no charset.
std::optional<TextCharset> TextCharsetNamed(std::string_view value);

struct EncodedText {
    std::string bytes;
    // The letters that the charset cannot hold, each once, in the order of their first place; each was written as
    // a question mark.
    std::u32string lost;
};

// text (8-bit, as the settings file holds it, decoded as one text) in charset.
EncodedText Encode(std::string_view text, TextCharset charset);

class AnsiLetters;

// The byte-order mark a file in charset starts with; empty where it has none.
std::string_view ByteOrderMarkOf(TextCharset charset);

// Appends letters to out in charset, which is one of kUtf8, kUtf8Bom (without its mark), kUtf16 (without its mark)
// and kAnsi: there a letter the code page has no bytes for as a question mark.
void AppendEncoded(std::string& out, std::u32string_view letters, TextCharset charset, AnsiLetters& ansi);

// The letters of letters that charset cannot hold, each once, in the order of their first place.
std::u32string LettersLost(std::u32string_view letters, TextCharset charset);

}  // namespace engine
