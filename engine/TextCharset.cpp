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

EncodedText Encode(std::string_view text, TextCharset charset) {
    EncodedText encoded;
    switch (charset) {
        case TextCharset::kUnchanged:
            encoded.bytes = text;
            return encoded;
        case TextCharset::kUtf8Bom:
            encoded.bytes = platform::kUtf8ByteOrderMark;
            break;
        case TextCharset::kUtf16:
            encoded.bytes = "\xFF\xFE";
            break;
        default:
            break;
    }
    for (const char32_t letter : LettersOf(text)) {
        if (charset == TextCharset::kUtf16) {
            AppendUtf16Le(encoded.bytes, letter);
        } else if (charset != TextCharset::kAnsi) {
            AppendUtf8(encoded.bytes, letter);
        } else if (const std::optional<std::string> bytes = platform::AnsiBytesOf(letter)) {
            encoded.bytes += *bytes;
        } else {
            encoded.bytes += '?';
            if (encoded.lost.find(letter) == std::u32string::npos) {
                encoded.lost += letter;
            }
        }
    }
    return encoded;
}

}  // namespace engine
