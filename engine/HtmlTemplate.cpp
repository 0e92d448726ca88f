// Filling the user's HTML signature with the drawn texts. Word, which Outlook's signature editor is, splits typed
// text into runs of its own markup, so the markers are looked for in the document's text with its tags taken out.
#include "engine/HtmlTemplate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <vector>

#include "engine/CharacterReference.h"
#include "engine/HtmlSignature.h"
#include "engine/Letters.h"
#include "engine/TemplateMessages.h"
#include "engine/TemplateScan.h"
#include "platform/ProfileSyntax.h"

namespace engine {
namespace {

// A stretch of the template's text in which a marker may lie: the text between tags, on across the tags and
// comments within it, or the whole content of one <title> or <textarea>.
struct TextSegment {
    std::string bytes;
    std::vector<std::pair<std::size_t, const TextRun*>> runs;  // where in bytes each of its runs begins
    TextKind kind = TextKind::kMarkup;
};

std::vector<TextSegment> SegmentsOf(std::string_view html, const std::vector<TextRun>& text) {
    std::vector<TextSegment> segments;
    for (const TextRun& run : text) {
        if (segments.empty() || run.kind != TextKind::kMarkup || segments.back().kind != TextKind::kMarkup) {
            segments.push_back({{}, {}, run.kind});
        }
        TextSegment& segment = segments.back();
        segment.runs.emplace_back(segment.bytes.size(), &run);
        segment.bytes.append(html.substr(run.begin, run.end - run.begin));
    }
    return segments;
}

// The template's position of byte at of segment; runOf moves forward only, as the bytes asked for do.
std::size_t PositionOf(const TextSegment& segment, std::size_t at, std::size_t& runOf) {
    while (runOf + 1 < segment.runs.size() && segment.runs[runOf + 1].first <= at) {
        ++runOf;
    }
    return segment.runs[runOf].second->begin + (at - segment.runs[runOf].first);
}

bool IsNotText(std::string_view html) {
    if (html.find('\0') != std::string_view::npos || html.starts_with("\xFF\xFE") || html.starts_with("\xFE\xFF")) {
        return true;
    }
    std::string lower(html);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string_view wide : {"charset=utf-16", "charset=\"utf-16", "charset=unicode", "charset=utf-32"}) {
        if (lower.find(wide) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The names HTML gives UTF-8 and Windows-1252 (which it reads for ISO-8859-1 and US-ASCII too): the charsets the
// template is read in. Any other would have its letters shown as Windows-1252's.
constexpr std::size_t kUtf8Names = 6;  // the first of kReadableCharsets
constexpr std::array<std::string_view, 23> kReadableCharsets = {"utf-8",
                                                                "utf8",
                                                                "unicode-1-1-utf-8",
                                                                "unicode11utf8",
                                                                "unicode20utf8",
                                                                "x-unicode20utf8",
                                                                "windows-1252",
                                                                "x-cp1252",
                                                                "cp1252",
                                                                "iso-8859-1",
                                                                "iso8859-1",
                                                                "iso88591",
                                                                "iso_8859-1",
                                                                "iso_8859-1:1987",
                                                                "iso-ir-100",
                                                                "latin1",
                                                                "l1",
                                                                "cp819",
                                                                "ibm819",
                                                                "csisolatin1",
                                                                "us-ascii",
                                                                "ascii",
                                                                "ansi_x3.4-1968"};

bool DeclaresOtherCharset(std::string_view html, const std::vector<AttributeValue>& charsets) {
    return std::any_of(charsets.begin(), charsets.end(), [html](const AttributeValue& charset) {
        const std::string_view name = html.substr(charset.begin, charset.end - charset.begin);
        return !name.empty() &&
               std::none_of(kReadableCharsets.begin(), kReadableCharsets.end(),
                            [name](std::string_view readable) { return platform::SameName(name, readable); });
    });
}

// An address that names its place from the template's folder: no scheme (http:, cid:, data:, a drive letter),
// no root and no fragment alone.
bool IsRelativeAddress(std::string_view address) {
    if (address.empty() || address[0] == '/' || address[0] == '\\' || address[0] == '#') {
        return false;
    }
    const std::size_t colon = address.find(':');
    return colon == std::string_view::npos || address.find_first_of("/\\") < colon;
}

bool DeclaresUtf8(std::string_view html, const std::vector<AttributeValue>& charsets) {
    return std::any_of(charsets.begin(), charsets.end(), [html](const AttributeValue& charset) {
        const std::string_view name = html.substr(charset.begin, charset.end - charset.begin);
        return std::any_of(kReadableCharsets.begin(), kReadableCharsets.begin() + kUtf8Names,
                           [name](std::string_view utf8) { return platform::SameName(name, utf8); });
    });
}

// text as the content of an element that shows its bytes as they stand, where no reference can stand for a
// letter: each letter in the template's charset (UTF-8 where it declares it, else Windows-1252, ? where that has
// none), line ends as line feeds, control letters left out.
std::string RawText(std::string_view text, bool utf8) {
    std::string raw;
    bool first = true;
    const std::u32string letters = LettersOf(text);
    for (const std::u32string_view line : LinesOf(letters)) {
        if (!first) {
            raw += '\n';
        }
        first = false;
        for (const char32_t letter : line) {
            if (letter < 0x20 || letter == 0x7F) {
                continue;
            }
            if (letter < 0x80 || utf8) {
                AppendUtf8(raw, letter);
            } else {
                raw += static_cast<char>(Windows1252Byte(letter).value_or('?'));
            }
        }
    }
    return raw;
}

// A < or an unfinished character reference (&, &#, &#x1, &am) just before position would begin a tag or a
// reference with the replacement's first letters: its & or < is written as the reference it reads as.
void EscapeWhatWouldTakeIn(std::string_view html, std::size_t position, std::vector<bool>& removed,
                           std::map<std::size_t, std::string>& inserted) {
    constexpr std::size_t kLongestReference = 32;
    std::size_t start = position;
    if (start > 0 && html[start - 1] != '<') {
        while (start > 0 && position - start < kLongestReference &&
               (std::isalnum(static_cast<unsigned char>(html[start - 1])) || html[start - 1] == '#')) {
            --start;
        }
    }
    if (start > 0 && (html[start - 1] == '<' || html[start - 1] == '&')) {
        removed[start - 1] = true;
        inserted[start - 1] += html[start - 1] == '<' ? "&lt;" : "&amp;";
    }
}

// The address an attribute value gives, its character references resolved as HTML reads them ("x&amp;y.png").
std::string AddressOf(std::string_view html, const AttributeValue& value) {
    return WithReferencesResolved(html.substr(value.begin, value.end - value.begin));
}

}  // namespace

FilledTemplate FillTemplate(std::string_view templateHtml, std::string_view header, std::string_view entry,
                            std::string_view imageBase) {
    if (IsNotText(templateHtml)) {
        return {{}, TemplateProblem::kNotText};
    }
    const TemplateScan scan = ScanTemplate(templateHtml);
    if (DeclaresOtherCharset(templateHtml, scan.charsets)) {
        return {{}, TemplateProblem::kOtherCharset};
    }
    const bool utf8 = DeclaresUtf8(templateHtml, scan.charsets);
    std::vector<bool> removed(templateHtml.size(), false);
    std::map<std::size_t, std::string> inserted;
    std::size_t markers = 0;
    for (const TextSegment& segment : SegmentsOf(templateHtml, scan.text)) {
        const HtmlTextForm form = segment.kind == TextKind::kMarkup ? HtmlTextForm::kMarkup : HtmlTextForm::kPlainText;
        std::size_t runOf = 0;
        for (std::size_t at = 0; at < segment.bytes.size(); ++at) {
            for (const auto& [marker, text] : {std::pair{kHeaderMarker, header}, std::pair{kEntryMarker, entry}}) {
                if (segment.bytes.compare(at, marker.size(), marker) != 0) {
                    continue;
                }
                // The replacement takes the marker's first letter's place; the tags between its letters stay, so
                // that the runs Word opened and closed around them still pair up.
                if (++markers > kMostMarkers) {
                    return {{}, TemplateProblem::kTooManyMarkers};
                }
                const std::size_t position = PositionOf(segment, at, runOf);
                if (segment.kind == TextKind::kRaw) {
                    inserted[position] += RawText(text, utf8);
                } else {
                    inserted[position] += HtmlText(text, HtmlCharset::kAscii, form);
                    EscapeWhatWouldTakeIn(templateHtml, position, removed, inserted);
                }
                for (std::size_t i = 0; i < marker.size(); ++i) {
                    removed[PositionOf(segment, at + i, runOf)] = true;
                }
                at += marker.size() - 1;
                break;
            }
        }
    }
    if (inserted.empty()) {
        return {{}, TemplateProblem::kNoMarker};
    }
    if (!imageBase.empty()) {
        for (const AttributeValue& source : scan.sources) {
            if (IsRelativeAddress(AddressOf(templateHtml, source))) {
                inserted[source.begin].insert(0, imageBase);
            }
        }
    }
    FilledTemplate filled;
    filled.html.reserve(templateHtml.size() + header.size() * 8 + entry.size() * 8);
    auto insertion = inserted.begin();
    for (std::size_t at = 0; at < templateHtml.size(); ++at) {
        if (insertion != inserted.end() && insertion->first == at) {
            filled.html += insertion->second;
            ++insertion;
        }
        if (!removed[at]) {
            filled.html += templateHtml[at];
        }
    }
    return filled;
}

std::vector<std::string> RelativeImages(std::string_view templateHtml) {
    std::vector<std::string> images;
    for (const AttributeValue& source : ScanTemplate(templateHtml).sources) {
        std::string address = AddressOf(templateHtml, source);
        if (IsRelativeAddress(address)) {
            images.push_back(std::move(address));
        }
    }
    return images;
}

std::string InUtf8(std::string_view html) {
    std::string declared;
    std::size_t copied = 0;
    for (const AttributeValue& charset : ScanTemplate(html).charsets) {
        declared.append(html.substr(copied, charset.begin - copied));
        declared += "utf-8";
        copied = charset.end;
    }
    declared.append(html.substr(copied));
    std::string utf8;
    utf8.reserve(declared.size());
    for (const char32_t letter : LettersOf(declared)) {
        AppendUtf8(utf8, letter);
    }
    return utf8;
}

std::string FolderUrl(std::string_view folder) {
    std::string url = "file://";
    const bool unc = folder.starts_with("\\\\") || folder.starts_with("//");
    if (unc) {
        folder.remove_prefix(2);
    } else if (folder.empty() || (folder[0] != '/' && folder[0] != '\\')) {
        url += '/';
    }
    for (const char c : folder) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            url += '/';
        } else if (std::isalnum(byte) || c == '/' || c == ':' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        }
    }
    if (url.back() != '/') {
        url += '/';
    }
    return url;
}

std::string TemplateWarning(TemplateProblem problem, std::string_view setting, std::string_view file) {
    std::string_view what = kTemplateUnreadable;
    if (problem == TemplateProblem::kNotText) {
        what = kTemplateNotText;
    } else if (problem == TemplateProblem::kTooLarge) {
        what = kTemplateTooLarge;
    } else if (problem == TemplateProblem::kNoMarker) {
        what = kTemplateNoMarker;
    } else if (problem == TemplateProblem::kOtherCharset) {
        what = kTemplateOtherCharset;
    } else if (problem == TemplateProblem::kTooManyMarkers) {
        what = kTemplateTooManyMarkers;
    }
    std::string warning(setting);
    warning += '=';
    warning += file;
    warning += ' ';
    warning += what;
    warning += kTemplateKeepsPrevious;
    return warning;
}

}  // namespace engine
