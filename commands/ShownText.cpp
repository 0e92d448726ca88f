// Readers of the viewer's own, kept apart from the writers: what they show is what a mail client shows.
#include "commands/ShownText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "engine/forms/CharacterReference.h"
#include "engine/forms/Letters.h"
#include "platform/AsciiCase.h"
#include "platform/ProfileSyntax.h"
#include "platform/Utf8.h"

namespace commands {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Removes blanks at the ends of every line and empty lines at the end; a carriage return that a reference or an
// escape gave is a blank, as a browser shows it.
std::string Tidy(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::string tidy;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::size_t first = start, last = end;
        while (first < last && text[first] == ' ') ++first;
        while (last > first && text[last - 1] == ' ') --last;
        tidy.append(text, first, last - first).push_back('\n');
        start = end + 1;
    }
    while (tidy.size() > 1 && tidy[tidy.size() - 1] == '\n' && tidy[tidy.size() - 2] == '\n') {
        tidy.pop_back();
    }
    return tidy == "\n" ? std::string() : tidy;
}

}  // namespace

std::string ShownPlainText(std::string_view bytes) {
    std::string text;
    if (bytes.starts_with(platform::kUtf16ByteOrderMark)) {
        for (std::size_t i = platform::kUtf16ByteOrderMark.size(); i + 1 < bytes.size(); i += 2) {
            char32_t unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
            if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
                const char32_t low = static_cast<unsigned char>(bytes[i + 2]) | static_cast<unsigned char>(bytes[i + 3])
                                                                                    << 8;
                if (low >= 0xDC00 && low < 0xE000) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            // A half without its other one is no letter.
            engine::AppendUtf8(text, unit >= 0xD800 && unit < 0xE000 ? char32_t{0xFFFD} : unit);
        }
    } else {
        text = engine::Utf8Of(bytes.starts_with(platform::kUtf8ByteOrderMark)
                                  ? bytes.substr(platform::kUtf8ByteOrderMark.size())
                                  : bytes);
    }
    std::erase(text, '\r');
    return text;
}

std::string ShownHtmlText(std::string_view html) {
    static constexpr std::string_view kBlocks[] = {"p", "div", "tr", "li", "h1", "h2", "h3", "h4", "table", "pre"};
    static constexpr std::string_view kHidden[] = {"head", "style", "script", "title"};
    std::string text;
    bool blank = false;
    for (std::size_t at = 0; at < html.size();) {
        if (html.substr(at, 4) == "<!--") {
            const std::size_t end = html.find("-->", at + 4);
            at = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        if (html[at] == '<') {
            const std::size_t end = html.find('>', at);
            if (end == std::string_view::npos) {
                break;
            }
            const bool closing = at + 1 < end && html[at + 1] == '/';
            std::size_t nameEnd = at + (closing ? 2 : 1);
            while (nameEnd < end && std::isalnum(static_cast<unsigned char>(html[nameEnd]))) ++nameEnd;
            const std::string_view name = html.substr(at + (closing ? 2 : 1), nameEnd - at - (closing ? 2 : 1));
            at = end + 1;
            for (const std::string_view hidden : kHidden) {
                if (!closing && platform::SameName(name, hidden)) {
                    const std::string closer = "</" + std::string(hidden);
                    std::size_t found = at;
                    while (found < html.size() && !platform::SameName(html.substr(found, closer.size()), closer))
                        ++found;
                    at = found;
                }
            }
            bool breaks = platform::SameName(name, "br");
            for (const std::string_view block : kBlocks) {
                breaks = breaks || (platform::SameName(name, block) && (closing || !text.empty()));
            }
            if (platform::SameName(name, "td") && closing) {
                text += ' ';
            }
            if (breaks && (platform::SameName(name, "br") || (!text.empty() && text.back() != '\n'))) {
                text += '\n';
                blank = false;
            }
            continue;
        }
        if (IsBlank(html[at])) {
            blank = true;
            ++at;
            continue;
        }
        if (blank && !text.empty() && text.back() != '\n' && text.back() != ' ') {
            text += ' ';
        }
        blank = false;
        if (html[at] == '&') {
            if (const std::size_t length = engine::AppendReference(html, at, text)) {
                at += length;
                continue;
            }
        }
        const std::size_t next = html.find_first_of("<&\t\r\n\f ", at + 1);
        const std::size_t end = next == std::string_view::npos ? html.size() : next;
        text += engine::Utf8Of(html.substr(at, end - at));
        at = end;
    }
    return Tidy(text);
}

std::string ShownRtfText(std::string_view rtf) {
    std::string text;
    // For each open group: whether its text is shown.
    std::vector<bool> shown{true};
    std::size_t skipAfterUnicode = 1;
    char32_t highHalf = 0;
    for (std::size_t at = 0; at < rtf.size();) {
        const char c = rtf[at];
        if (c == '{') {
            const std::string_view group = rtf.substr(at + 1);
            bool destination = false;
            for (const std::string_view start :
                 {"\\*", "\\fonttbl", "\\colortbl", "\\stylesheet", "\\pict", "\\info"}) {
                destination = destination || group.starts_with(start);
            }
            shown.push_back(shown.back() && !destination);
            ++at;
            continue;
        }
        if (c == '}') {
            if (shown.size() > 1) shown.pop_back();
            ++at;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++at;
            continue;
        }
        if (c != '\\') {
            // Bytes beyond ASCII outside an escape are letters of the document's code page.
            if (shown.back()) text += engine::Utf8Of(std::string_view(&rtf[at], 1));
            ++at;
            continue;
        }
        if (at + 1 >= rtf.size()) {
            break;
        }
        const char next = rtf[at + 1];
        if (next == '\\' || next == '{' || next == '}') {
            if (shown.back()) text.push_back(next);
            at += 2;
            continue;
        }
        if (next == '\'') {
            const std::string hex(rtf.substr(at + 2, 2));
            if (shown.back())
                text += engine::Utf8Of(std::string(1, static_cast<char>(std::strtoul(hex.c_str(), nullptr, 16))));
            at += 4;
            continue;
        }
        std::size_t end = at + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
        const std::string_view word = rtf.substr(at + 1, end - at - 1);
        std::size_t numberEnd = end;
        if (numberEnd < rtf.size() && rtf[numberEnd] == '-') ++numberEnd;
        while (numberEnd < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[numberEnd]))) ++numberEnd;
        const long number =
            numberEnd > end ? std::strtol(std::string(rtf.substr(end, numberEnd - end)).c_str(), nullptr, 10) : 0;
        at = numberEnd < rtf.size() && rtf[numberEnd] == ' ' ? numberEnd + 1 : numberEnd;
        if (!shown.back()) {
            continue;
        }
        if (word == "par" || word == "line") {
            text += '\n';
        } else if (word == "tab") {
            text += '\t';
        } else if (word == "uc") {
            skipAfterUnicode = static_cast<std::size_t>(number);
        } else if (word == "u") {
            // The letters that stand in for it for older readers.
            for (std::size_t skipped = 0; skipped < skipAfterUnicode && at < rtf.size(); ++skipped) {
                at += rtf[at] == '\\' && at + 1 < rtf.size() && rtf[at + 1] == '\'' ? 4 : 1;
            }
            // A letter beyond U+FFFF comes as its two UTF-16 halves; a half without its other one is no letter.
            const char32_t unit = static_cast<char32_t>((number % 65536 + 65536) % 65536);
            if (unit >= 0xD800 && unit < 0xDC00) {
                highHalf = unit;
                continue;
            }
            if (unit < 0xDC00 || unit >= 0xE000) {
                engine::AppendUtf8(text, unit);
            } else if (highHalf) {
                engine::AppendUtf8(text, 0x10000 + ((highHalf - 0xD800) << 10) + (unit - 0xDC00));
            }
            highHalf = 0;
        }
    }
    return Tidy(text);
}

}  // namespace commands
