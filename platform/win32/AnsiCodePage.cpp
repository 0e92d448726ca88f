// The system's own conversion into its ANSI code page, letter by letter so that each lost letter is known.
#include "platform/AnsiCodePage.h"

#include <windows.h>

namespace platform {

std::optional<std::string> AnsiBytesOf(char32_t letter) {
    wchar_t units[2];
    int count = 1;
    if (letter >= 0x10000) {
        units[0] = static_cast<wchar_t>(0xD800 + ((letter - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((letter - 0x10000) & 0x3FF));
        count = 2;
    } else {
        units[0] = static_cast<wchar_t>(letter);
    }
    char bytes[8];
    BOOL usedDefault = FALSE;
    const int length =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, bytes, sizeof bytes, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) {
        return std::nullopt;
    }
    return std::string(bytes, static_cast<std::size_t>(length));
}

}  // namespace platform
