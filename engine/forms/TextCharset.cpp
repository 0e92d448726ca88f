// The text targets' encodings: the settings file's letters written again in the charset a client reads.
#include "engine/forms/TextCharset.h"

#include <array>
#include <utility>

#include "engine/forms/DrawnText.h"
#include "engine/forms/Letters.h"
#include "platform/AsciiCase.h"
#include "platform/ProfileSyntax.h"
#include "platform/Utf8.h"

namespace engine {

std::optional<TextCharset> TextCharsetNamed(std::string_view value) {
    static constexpr std::array<std::pair<std::string_view, TextCharset>, 5> kNames = {{
        {"", TextCharset::kUnchanged},
        {"utf-8", TextCharset::kUtf8},
        {"utf-8-bom", TextCharset::kUtf8Bom},
        {"utf-16", TextCharset::kUtf16},
        {"ansi", TextCharset::kAnsi},
    }};
    for (const auto& [name, charset] : kNames) {
        if (platform::SameName(name, value)) {
            return charset;
        }
    }
    return std::nullopt;
}

std::u32string LettersLost(std::u32string_view letters, TextCharset charset) {
    LettersOnce lost;
    if (charset != TextCharset::kAnsi) {
        return {};
    }
    AnsiLetters ansi;
    std::string scratch;
    for (const char32_t letter : letters) {
        if (!ansi.Append(scratch, letter)) {
            lost.Add(letter);
        }
        scratch.clear();
    }
    return lost.letters;
}

std::string_view ByteOrderMarkOf(TextCharset charset) {
    if (charset == TextCharset::kUtf8Bom) {
        return platform::kUtf8ByteOrderMark;
    }
    return charset == TextCharset::kUtf16 ? platform::kUtf16ByteOrderMark : "";
}

void AppendEncoded(std::string& out, std::u32string_view letters, TextCharset charset, AnsiLetters& ansi) {
    if (charset != TextCharset::kUtf16) {
        std::size_t ascii = 0;
        while (ascii < letters.size() && letters[ascii] < 0x80) {
            ++ascii;
        }
        AppendAscii(out, letters.substr(0, ascii));
        letters.remove_prefix(ascii);
    }
    for (const char32_t letter : letters) {
        if (charset == TextCharset::kUtf16) {
            AppendUtf16Le(out, letter);
        } else if (charset != TextCharset::kAnsi) {
            AppendUtf8(out, letter);
        } else if (letter < 0x80) {
            out += static_cast<char>(letter);
        } else if (!ansi.Append(out, letter)) {
            out += '?';
        }
    }
}

EncodedText Encode(std::string_view text, TextCharset charset) {
    EncodedText encoded;
    if (charset == TextCharset::kUnchanged) {
        encoded.bytes = text;
        return encoded;
    }
    const std::u32string letters = LettersOf(text);
    if (charset == TextCharset::kAnsiElseUtf16) {
        charset = LettersLost(letters, TextCharset::kAnsi).empty() ? TextCharset::kAnsi : TextCharset::kUtf16;
    }
    encoded.lost = LettersLost(letters, charset);
    encoded.bytes = ByteOrderMarkOf(charset);
    AnsiLetters ansi;
    AppendEncoded(encoded.bytes, letters, charset, ansi);
    return encoded;
}

}  // namespace engine
