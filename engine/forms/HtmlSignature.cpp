// Writing the settings file's text as HTML for the clients that take an HTML signature.
#include "engine/forms/HtmlSignature.h"

#include <array>
#include <utility>

#include "engine/forms/Letters.h"
#include "platform/AsciiCase.h"

namespace engine {
namespace {

bool IsAsciiAlnum(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

bool IsMailLocal(char32_t c) {
    return IsAsciiAlnum(c) || c == U'.' || c == U'_' || c == U'%' || c == U'+' || c == U'-';
}

bool IsMailDomain(char32_t c) { return IsAsciiAlnum(c) || c == U'.' || c == U'-'; }

// Letters that may stand in a web address; what follows it in a sentence (blanks, quotes, angle brackets) may not.
bool IsUrlLetter(char32_t c) {
    return c > U' ' && c < 0x7F && c != U'"' && c != U'<' && c != U'>' && c != U'\'' && c != U'`';
}

// Punctuation that ends a sentence after an address rather than belonging to it.
bool IsTrailingPunctuation(char32_t c) {
    return c == U'.' || c == U',' || c == U';' || c == U':' || c == U'!' || c == U'?' || c == U')';
}

void AppendEscaped(std::string& out, char32_t letter, HtmlCharset charset) {
    switch (letter) {
        case U'&':
            out += "&amp;";
            return;
        case U'<':
            out += "&lt;";
            return;
        case U'>':
            out += "&gt;";
            return;
        case U'"':
            out += "&quot;";
            return;
        case U'\'':
            out += "&#39;";
            return;
        default:
            break;
    }
    if (letter < 0x80) {
        if (letter >= U' ' || letter == U'\t') {
            out += static_cast<char>(letter);
        }
        return;
    }
    // The control letters U+0080 to U+009F have no shown form, and HTML reads their character references as the
    // Windows-1252 letters of those bytes (&#128; as the euro sign): they are left out, as those below U+0020 are.
    if (letter < 0xA0) {
        return;
    }
    if (charset == HtmlCharset::kUtf8) {
        AppendUtf8(out, letter);
        return;
    }
    const auto byte = Windows1252Byte(letter);
    if (charset == HtmlCharset::kWindows1252 && byte) {
        out += static_cast<char>(*byte);
        return;
    }
    out += "&#" + std::to_string(static_cast<std::uint32_t>(letter)) + ";";
}

// A letter that stands for itself in every charset.
bool IsPlainAscii(char32_t c) {
    return c >= U' ' && c < 0x7F && c != U'&' && c != U'<' && c != U'>' && c != U'"' && c != U'\'';
}

template <typename C>
void AppendEscaped(std::string& out, std::basic_string_view<C> letters, HtmlCharset charset) {
    for (std::size_t at = 0; at < letters.size();) {
        std::size_t plain = at;
        while (plain < letters.size() && IsPlainAscii(letters[plain])) {
            ++plain;
        }
        AppendAscii(out, letters.substr(at, plain - at));
        if (plain < letters.size()) {
            AppendEscaped(out, letters[plain], charset);
        }
        at = plain + 1;
    }
}

// letters as they stand, where no reference is read: control letters left out, a letter charset has no byte for
// (every one beyond ASCII in kAscii) as ?.
template <typename C>
void AppendAsItStands(std::string& out, std::basic_string_view<C> letters, HtmlCharset charset) {
    for (const C c : letters) {
        const auto letter = static_cast<char32_t>(c);
        if (letter < U' ' || (letter >= 0x7F && letter < 0xA0)) {
            continue;
        }
        if (letter < 0x80 || charset == HtmlCharset::kUtf8) {
            AppendUtf8(out, letter);
        } else {
            const auto byte = charset == HtmlCharset::kWindows1252 ? Windows1252Byte(letter) : std::nullopt;
            out += static_cast<char>(byte.value_or('?'));
        }
    }
}

// The length of the web address that starts at at, or 0.
template <typename C>
std::size_t WebAddressAt(std::basic_string_view<C> line, std::size_t at) {
    if (at > 0 && (IsAsciiAlnum(line[at - 1]) || line[at - 1] == U'.' || line[at - 1] == U'/')) {
        return 0;
    }
    std::size_t start = 0;
    for (const std::string_view scheme : {"http://", "https://", "www."}) {
        if (platform::StartsWithNoCase(line.substr(at), scheme)) {
            start = scheme.size();
        }
    }
    if (start == 0) {
        return 0;
    }
    std::size_t end = at + start;
    while (end < line.size() && IsUrlLetter(line[end])) {
        ++end;
    }
    while (end > at + start && IsTrailingPunctuation(line[end - 1])) {
        --end;
    }
    return end > at + start ? end - at : 0;
}

struct Span {
    std::size_t start = 0;
    std::size_t length = 0;
};

// The mail address around the @ at at: a local part before it and a domain with a dot after it.
template <typename C>
Span MailAddressAround(std::basic_string_view<C> line, std::size_t at) {
    std::size_t start = at;
    while (start > 0 && IsMailLocal(line[start - 1])) {
        --start;
    }
    std::size_t end = at + 1;
    while (end < line.size() && IsMailDomain(line[end])) {
        ++end;
    }
    while (end > at + 1 && (line[end - 1] == U'.' || line[end - 1] == U'-')) {
        --end;
    }
    const std::basic_string_view<C> domain = line.substr(at + 1, end - at - 1);
    const std::size_t dot = domain.find(C{'.'});
    if (start == at || dot == std::basic_string_view<C>::npos || dot == 0) {
        return {};
    }
    return {start, end - start};
}

template <typename C>
void AppendLink(std::string& out, std::basic_string_view<C> shown, std::u32string_view hrefStart, HtmlCharset charset) {
    out += "<a href=\"";
    AppendEscaped(out, hrefStart, charset);
    AppendEscaped(out, shown, charset);
    out += "\">";
    AppendEscaped(out, shown, charset);
    out += "</a>";
}

template <typename C>
void AppendLine(std::string& out, std::basic_string_view<C> line, HtmlCharset charset) {
    std::size_t plainFrom = 0;
    for (std::size_t at = 0; at < line.size();) {
        // Every scheme a web address starts with starts with an h or a w.
        const char32_t lower = line[at] | 0x20;
        if (const std::size_t length = lower == U'h' || lower == U'w' ? WebAddressAt(line, at) : 0) {
            AppendEscaped(out, line.substr(plainFrom, at - plainFrom), charset);
            const std::basic_string_view<C> address = line.substr(at, length);
            AppendLink(out, address, platform::StartsWithNoCase(address, "www.") ? U"http://" : U"", charset);
            at += length;
            plainFrom = at;
            continue;
        }
        if (line[at] == U'@') {
            const Span mail = MailAddressAround(line, at);
            if (mail.length > 0 && mail.start >= plainFrom) {
                AppendEscaped(out, line.substr(plainFrom, mail.start - plainFrom), charset);
                AppendLink(out, line.substr(mail.start, mail.length), U"mailto:", charset);
                at = mail.start + mail.length;
                plainFrom = at;
                continue;
            }
        }
        ++at;
    }
    AppendEscaped(out, line.substr(plainFrom), charset);
}

// A block of text in decoding: none for an empty text.
bool WriteBlock(FormOutput& out, const DrawnText& text, TextDecoding decoding, HtmlCharset charset) {
    if (text.Facts().empty) {
        return true;
    }
    // Blanks kept as typed, for signatures laid out in columns; an inline style, as mail clients drop style sheets.
    out.Bytes() += "<div style=\"white-space:pre-wrap\">";
    HtmlTextWriter writer(charset, HtmlTextForm::kMarkup, decoding);
    const bool read = text.Replay([&](std::string_view piece) {
        writer.Append(out.Bytes(), piece);
        out.Spill();
    });
    out.Bytes() += "</div>";
    return read;
}

bool WriteDocument(FormOutput& out, const DrawnText& first, TextDecoding firstDecoding, const DrawnText& second,
                   TextDecoding secondDecoding, HtmlCharset charset) {
    out.Bytes() +=
        "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=";
    out.Bytes() += HtmlCharsetName(charset);
    out.Bytes() += "\">\r\n</head>\r\n<body>";
    const bool read =
        WriteBlock(out, first, firstDecoding, charset) && WriteBlock(out, second, secondDecoding, charset);
    out.Bytes() += "</body>\r\n</html>\r\n";
    return read;
}

}  // namespace

std::string_view HtmlCharsetName(HtmlCharset charset) {
    switch (charset) {
        case HtmlCharset::kUtf8:
            return "utf-8";
        case HtmlCharset::kWindows1252:
            return "windows-1252";
        case HtmlCharset::kAscii:
            break;
    }
    return "us-ascii";
}

HtmlTextWriter::HtmlTextWriter(HtmlCharset charset, HtmlTextForm form, TextDecoding decoding)
    : charset_(charset), form_(form), decoding_(decoding) {}

void HtmlTextWriter::Append(std::string& out, std::string_view piece) {
    const auto appendLine = [this, &out](auto line) {
        if (!first_) {
            out += form_ == HtmlTextForm::kMarkup ? "<br>" : "\n";
        }
        first_ = false;
        if (form_ == HtmlTextForm::kMarkup) {
            AppendLine(out, line, charset_);
        } else if (form_ == HtmlTextForm::kAsItStands) {
            AppendAsItStands(out, line, charset_);
        } else {
            AppendEscaped(out, line, charset_);
        }
    };
    // ASCII, the most of every signature, is its own letters in either decoding.
    if (IsAscii(piece)) {
        ForEachLine(piece, appendLine);
        return;
    }
    letters_.clear();
    AppendLetters(letters_, piece, decoding_);
    ForEachLine(std::u32string_view(letters_), appendLine);
}

std::string HtmlText(std::string_view text, HtmlCharset charset, HtmlTextForm form) {
    std::string out;
    HtmlTextWriter(charset, form, DecodingOf({text})).Append(out, text);
    return out;
}

std::string HtmlDocument(std::string_view header, std::string_view entry, HtmlCharset charset) {
    FormOutput out;
    WriteDocument(out, DrawnText(std::string(header)), DecodingOf({header}), DrawnText(std::string(entry)),
                  DecodingOf({entry}), charset);
    return std::move(out.Bytes());
}

bool WriteHtmlDocument(FormOutput& out, const DrawnText& first, const DrawnText& second, TextDecoding decoding,
                       HtmlCharset charset) {
    return WriteDocument(out, first, decoding, second, decoding, charset);
}

}  // namespace engine
