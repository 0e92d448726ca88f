// Writing the settings file's text as RTF, as Word writes the rich-text signature beside Outlook's HTML one.
#include "engine/RtfSignature.h"

#include <cstdint>
#include <cstdio>

#include "engine/Letters.h"

namespace engine {
namespace {

// The substitute is written as \'3f, not as a bare ?: a reader that skips the substitute by the letters of the
// word after it (unrtf) would drop the rest of the word along with a bare one.
void AppendUnicodeEscape(std::string& out, char32_t unit) {
    out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(unit))) + "\\'3f";
}

void AppendLetter(std::string& out, char32_t letter) {
    if (letter == U'\\' || letter == U'{' || letter == U'}') {
        out += '\\';
        out += static_cast<char>(letter);
        return;
    }
    if (letter == U'\t') {
        out += "\\tab ";
        return;
    }
    if (letter < 0x80) {
        if (letter >= U' ') {
            out += static_cast<char>(letter);
        }
        return;
    }
    if (const auto byte = Windows1252Byte(letter); byte && letter >= 0xA0) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\'%02x", *byte);
        out += hex;
        return;
    }
    if (letter < 0x10000) {
        AppendUnicodeEscape(out, letter);
        return;
    }
    AppendUnicodeEscape(out, 0xD800 + ((letter - 0x10000) >> 10));
    AppendUnicodeEscape(out, 0xDC00 + ((letter - 0x10000) & 0x3FF));
}

void AppendParagraphs(std::string& out, std::string_view text) {
    const std::u32string letters = LettersOf(text);
    for (const std::u32string_view line : LinesOf(letters)) {
        for (const char32_t letter : line) {
            AppendLetter(out, letter);
        }
        out += "\\par\r\n";
    }
}

}  // namespace

std::string RtfDocument(std::string_view header, std::string_view entry) {
    // \uc1: one substitute letter (the ?) follows each \u escape for readers that know no Unicode.
    std::string out =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 Calibri;}}\r\n"
        "\\pard\\plain\\f0\\fs22 ";
    AppendParagraphs(out, header);
    AppendParagraphs(out, entry);
    out += "}\r\n";
    return out;
}

}  // namespace engine
