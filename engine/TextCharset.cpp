// The text targets' encodings: the settings file's letters written again in the charset a client reads.
#include "engine/TextCharset.h"

#include <array>
#include <utility>

#include "engine/Letters.h"
#include "platform/AnsiCodePage.h"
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
    for (const char32_t letter : letters) {
        if (!platform::AnsiBytesOf(letter)) {
            lost.Add(letter);
        }
    }
    return lost.letters;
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
    if (charset == TextCharset::kUtf8Bom) {
        encoded.bytes = platform::kUtf8ByteOrderMark;
    } else if (charset == TextCharset::kUtf16) {
        encoded.bytes = "\xFF\xFE";
    }
    for (const char32_t letter : letters) {
        if (charset == TextCharset::kUtf16) {
            AppendUtf16Le(encoded.bytes, letter);
        } else if (charset != TextCharset::kAnsi) {
            AppendUtf8(encoded.bytes, letter);
        } else {
            encoded.bytes += platform::AnsiBytesOf(letter).value_or("?");
        }
    }
    return encoded;
}

}  // namespace engine
