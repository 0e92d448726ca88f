// Writing the settings file's text as RTF, as Word writes the rich-text signature beside Outlook's HTML one.
#include "engine/forms/RtfSignature.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "engine/forms/Letters.h"

namespace engine {
namespace {

// The substitute is written as \'3f, not as a bare ?: a reader that skips the substitute by the letters of the
// word after it (unrtf) would drop the rest of the word along with a bare one.
void AppendUnicodeEscape(std::string& out, char32_t unit) {
    out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(unit))) + "\\'3f";
}

// A letter that RTF writes as itself.
bool IsPlainAscii(char32_t c) { return c >= U' ' && c < 0x7F && c != U'\\' && c != U'{' && c != U'}'; }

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

template <typename C>
void AppendParagraph(std::string& out, std::basic_string_view<C> line) {
    for (std::size_t at = 0; at < line.size();) {
        std::size_t plain = at;
        while (plain < line.size() && IsPlainAscii(static_cast<char32_t>(line[plain]))) {
            ++plain;
        }
        AppendAscii(out, line.substr(at, plain - at));
        if (plain < line.size()) {
            AppendLetter(out, static_cast<char32_t>(line[plain]));
        }
        at = plain + 1;
    }
    out += "\\par\r\n";
}

bool WriteParagraphs(FormOutput& out, const DrawnText& text, TextDecoding decoding) {
    std::u32string letters;
    const auto appendParagraph = [&out](auto line) { AppendParagraph(out.Bytes(), line); };
    return text.Replay([&](std::string_view piece) {
        // ASCII, the most of every signature, is its own letters in either decoding.
        if (IsAscii(piece)) {
            ForEachLine(piece, appendParagraph);
        } else {
            letters.clear();
            AppendLetters(letters, piece, decoding);
            ForEachLine(std::u32string_view(letters), appendParagraph);
        }
        out.Spill();
    });
}

bool WriteDocument(FormOutput& out, const DrawnText& first, TextDecoding firstDecoding, const DrawnText& second,
                   TextDecoding secondDecoding) {
    // \uc1: one substitute letter (the ?) follows each \u escape for readers that know no Unicode.
    out.Bytes() +=
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 Calibri;}}\r\n"
        "\\pard\\plain\\f0\\fs22 ";
    const bool read = WriteParagraphs(out, first, firstDecoding) && WriteParagraphs(out, second, secondDecoding);
    out.Bytes() += "}\r\n";
    return read;
}

}  // namespace

std::string RtfDocument(std::string_view header, std::string_view entry) {
    FormOutput out;
    WriteDocument(out, DrawnText(std::string(header)), DecodingOf({header}), DrawnText(std::string(entry)),
                  DecodingOf({entry}));
    return std::move(out.Bytes());
}

bool WriteRtfDocument(FormOutput& out, const DrawnText& first, const DrawnText& second, TextDecoding decoding) {
    return WriteDocument(out, first, decoding, second, decoding);
}

}  // namespace engine
