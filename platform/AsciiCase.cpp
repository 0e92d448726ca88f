// Comparing names, keywords and file name endings as the programs do, blind to the case of ASCII letters only.
#include "platform/AsciiCase.h"

namespace platform {
namespace {

char Lower(char c) { return static_cast<char>(LowerAscii(static_cast<unsigned char>(c))); }

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && SameName(text.substr(0, start.size()), start);
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && SameName(text.substr(text.size() - end.size()), end);
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = Lower(c);
    }
    return lower;
}

}  // namespace platform
