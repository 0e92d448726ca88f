// Natively the ANSI code page is Windows-1252, through the C library's converter.
#include "platform/AnsiCodePage.h"

#include <iconv.h>

namespace platform {
namespace {

// The converter, opened once for the program's life.
iconv_t Converter() {
    static const iconv_t converter = iconv_open("WINDOWS-1252", "UTF-32LE");
    return converter;
}

}  // namespace

std::optional<std::string> AnsiBytesOf(char32_t letter) {
    // The five bytes the code page leaves undefined, which the C library's converter refuses: Windows converts
    // each to and from the control letter of its own value.
    if (letter == 0x81 || letter == 0x8D || letter == 0x8F || letter == 0x90 || letter == 0x9D) {
        return std::string(1, static_cast<char>(letter));
    }
    const iconv_t converter = Converter();
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    char in[4] = {static_cast<char>(letter & 0xFF), static_cast<char>((letter >> 8) & 0xFF),
                  static_cast<char>((letter >> 16) & 0xFF), static_cast<char>((letter >> 24) & 0xFF)};
    char out[8];
    char* inAt = in;
    char* outAt = out;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    return std::string(out, static_cast<std::size_t>(outAt - out));
}

}  // namespace platform
