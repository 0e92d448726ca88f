// Decoding the settings file's text into letters, and the encodings the targets are written in.
#include "engine/forms/Letters.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/Utf8.h"

namespace engine {
namespace {

// The letters of the bytes 0x80 to 0x9F in Windows-1252; the rest of the upper half is Latin-1.
constexpr std::array<char32_t, 32> kWindows1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

TextDecoding DecodingOf(std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        if (!platform::IsUtf8(piece)) {
            return TextDecoding::kWindows1252;
        }
    }
    return TextDecoding::kUtf8;
}

std::u32string LettersOf(std::string_view text) { return LettersOf(text, DecodingOf({text})); }

std::string Utf8Of(std::string_view text) {
    const TextDecoding decoding = DecodingOf({text});
    if (decoding == TextDecoding::kUtf8) {
        return std::string(text);
    }
    std::string utf8;
    for (const char32_t letter : LettersOf(text, decoding)) {
        AppendUtf8(utf8, letter);
    }
    return utf8;
}

std::u32string LettersOf(std::string_view text, TextDecoding decoding) {
    std::u32string letters;
    AppendLetters(letters, text, decoding);
    return letters;
}

void AppendLetters(std::u32string& letters, std::string_view text, TextDecoding decoding) {
    // Written by index into room made first: appending a letter at a time costs more than the decoding.
    const std::size_t start = letters.size();
    letters.resize(start + text.size());
    char32_t* out = letters.data() + start;
    if (decoding == TextDecoding::kWindows1252) {
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            *out++ = byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : char32_t{byte};
        }
        return;
    }
    // A letter cut short at the end (text that changed since its decoding was decided) ends the text.
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            *out++ = lead;
            ++at;
            continue;
        }
        const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length > text.size() - at) {
            break;
        }
        char32_t letter = lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            letter = (letter << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        }
        *out++ = letter;
        at += length;
    }
    letters.resize(static_cast<std::size_t>(out - letters.data()));
}

bool IsAscii(std::string_view text) {
    // Eight bytes at a time, without a way out at the first high one.
    std::uint64_t all = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        all |= word;
    }
    for (; at < text.size(); ++at) {
        all |= static_cast<unsigned char>(text[at]);
    }
    return (all & 0x8080808080808080u) == 0;
}

void AppendAscii(std::string& out, std::u32string_view letters) {
    const std::size_t start = out.size();
    out.resize(start + letters.size());
    char* at = out.data() + start;
    for (const char32_t letter : letters) {
        *at++ = static_cast<char>(letter);
    }
}

std::optional<unsigned char> Windows1252Byte(char32_t letter) {
    if (letter < 0x80 || (letter >= 0xA0 && letter <= 0xFF)) {
        return static_cast<unsigned char>(letter);
    }
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] == letter) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t letter) {
    if (letter < 0x80) {
        out += static_cast<char>(letter);
    } else if (letter < 0x800) {
        out += static_cast<char>(0xC0 | (letter >> 6));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    } else if (letter < 0x10000) {
        out += static_cast<char>(0xE0 | (letter >> 12));
        out += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (letter >> 18));
        out += static_cast<char>(0x80 | ((letter >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    }
}

void AppendUtf16Le(std::string& out, char32_t letter) {
    const auto unit = [&out](char32_t value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
    };
    if (letter < 0x10000) {
        unit(letter);
        return;
    }
    unit(0xD800 + ((letter - 0x10000) >> 10));
    unit(0xDC00 + ((letter - 0x10000) & 0x3FF));
}

bool LettersOnce::Add(char32_t letter) {
    if (!seen.insert(letter).second) {
        return false;
    }
    letters += letter;
    return true;
}

void LettersOnce::Add(std::u32string_view more) {
    for (const char32_t letter : more) {
        Add(letter);
    }
}

std::string Utf8OfUtf16Le(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (unit == 0) {
            break;
        }
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = static_cast<unsigned char>(bytes[i + 2]) | static_cast<unsigned char>(bytes[i + 3])
                                                                                << 8;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        AppendUtf8(text, unit);
    }
    return text;
}

}  // namespace engine
