// The references signatures use: the numeric ones and the names of markup's own letters and the no-break space.
#include "engine/forms/CharacterReference.h"

#include <cstdlib>
#include <utility>

#include "engine/forms/Letters.h"

namespace engine {

std::size_t AppendReference(std::string_view html, std::size_t at, std::string& out) {
    const std::size_t end = html.find(';', at);
    if (end == std::string_view::npos || end - at > 10) {
        return 0;
    }
    const std::string_view name = html.substr(at + 1, end - at - 1);
    static const std::pair<std::string_view, char32_t> kNames[] = {
        {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", U'\u00A0'}};
    for (const auto& [known, letter] : kNames) {
        if (name == known) {
            AppendUtf8(out, letter);
            return end - at + 1;
        }
    }
    if (name.size() < 2 || name[0] != '#') {
        return 0;
    }
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits(name.substr(hex ? 2 : 1));
    char* stop = nullptr;
    const unsigned long value = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
    if (digits.empty() || *stop != '\0' || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
        return 0;
    }
    AppendUtf8(out, static_cast<char32_t>(value));
    return end - at + 1;
}

std::string WithReferencesResolved(std::string_view text) {
    std::string resolved;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text[at] == '&' ? AppendReference(text, at, resolved) : 0;
        if (length == 0) {
            resolved += text[at];
        }
        at += length == 0 ? 1 : length;
    }
    return resolved;
}

}  // namespace engine
