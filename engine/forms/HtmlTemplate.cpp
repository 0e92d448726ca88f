// Filling the user's HTML signature with the drawn texts. Word, which Outlook's signature editor is, splits typed
// text into runs of its own markup, so the markers are looked for in the document's text with its tags taken out.
#include "engine/forms/HtmlTemplate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <vector>

#include "engine/forms/CharacterReference.h"
#include "engine/forms/HtmlSignature.h"
#include "engine/forms/Letters.h"
#include "engine/forms/TemplateMessages.h"
#include "engine/forms/TemplateScan.h"
#include "platform/AsciiCase.h"
#include "platform/ProfileSyntax.h"
#include "platform/Utf8.h"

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
    if (html.find('\0') != std::string_view::npos || platform::StartsWithUtf16Mark(html)) {
        return true;
    }
    const std::string lower = platform::LowerCase(html);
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

// Whether one of charsets names a charset among names.
bool DeclaresOneOf(std::string_view html, const std::vector<AttributeValue>& charsets, std::size_t names) {
    return std::any_of(charsets.begin(), charsets.end(), [html, names](const AttributeValue& charset) {
        const std::string_view name = html.substr(charset.begin, charset.end - charset.begin);
        return std::any_of(kReadableCharsets.begin(), kReadableCharsets.begin() + static_cast<std::ptrdiff_t>(names),
                           [name](std::string_view known) { return platform::SameName(name, known); });
    });
}

bool DeclaresOtherCharset(std::string_view html, const std::vector<AttributeValue>& charsets) {
    return std::any_of(charsets.begin(), charsets.end(), [html](const AttributeValue& charset) {
        return charset.end > charset.begin && !DeclaresOneOf(html, {charset}, kReadableCharsets.size());
    });
}

// A < or an unfinished character reference (&, &#, &#x1, &am) just before position would begin a tag or a
// reference with the replacement's first letters: its & or < is written as the reference it reads as.
void EscapeWhatWouldTakeIn(std::string_view html, std::size_t position, std::vector<bool>& removed,
                           std::map<std::size_t, std::vector<TemplatePart>>& inserted) {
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
        inserted[start - 1].push_back({html[start - 1] == '<' ? "&lt;" : "&amp;"});
    }
}

// The address an attribute value gives, its character references resolved as HTML reads them ("x&amp;y.png").
std::string AddressOf(std::string_view html, const AttributeValue& value) {
    return WithReferencesResolved(html.substr(value.begin, value.end - value.begin));
}

// address as an attribute's value, quoted or not: what would end it or begin a reference escaped.
std::string InAttribute(std::string_view address) {
    std::string value;
    for (const char c : address) {
        value += c == '&' ? "&amp;" : c == '"' ? "&quot;" : c == '\'' ? "&#39;" : std::string(1, c);
    }
    return value;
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

// The plan's parts with each text as HtmlText escapes it, in its part's charset, read in its decoding.
bool WriteParts(FormOutput& out, const TemplatePlan& plan, const DrawnText& header, TextDecoding headerDecoding,
                const DrawnText& entry, TextDecoding entryDecoding) {
    for (const TemplatePart& part : plan.parts) {
        if (part.text == TemplateText::kNone) {
            out.Bytes() += part.bytes;
            continue;
        }
        const bool isHeader = part.text == TemplateText::kHeader;
        HtmlTextWriter writer(part.charset, part.form, isHeader ? headerDecoding : entryDecoding);
        const bool read = (isHeader ? header : entry).Replay([&](std::string_view piece) {
            writer.Append(out.Bytes(), piece);
            out.Spill();
        });
        if (!read) {
            return false;
        }
    }
    return true;
}

void AppendUrlEscaped(std::string& url, char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
        url += c;
        return;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    url += '%';
    url += kHex[byte >> 4];
    url += kHex[byte & 0xF];
}

}  // namespace

TemplatePlan PlanTemplate(std::string_view templateHtml, const ImageAddressing& addressOf, bool declareUtf8) {
    if (IsNotText(templateHtml)) {
        return {{}, TemplateProblem::kNotText};
    }
    const TemplateScan scan = ScanTemplate(templateHtml);
    if (DeclaresOtherCharset(templateHtml, scan.charsets)) {
        return {{}, TemplateProblem::kOtherCharset};
    }
    // Where no reference is read, the text goes in the template's own charset.
    const HtmlCharset rawCharset =
        DeclaresOneOf(templateHtml, scan.charsets, kUtf8Names) ? HtmlCharset::kUtf8 : HtmlCharset::kWindows1252;
    std::vector<bool> removed(templateHtml.size(), false);
    std::map<std::size_t, std::vector<TemplatePart>> inserted;
    std::size_t markers = 0;
    for (const TextSegment& segment : SegmentsOf(templateHtml, scan.text)) {
        const HtmlTextForm form = segment.kind == TextKind::kMarkup  ? HtmlTextForm::kMarkup
                                  : segment.kind == TextKind::kPlain ? HtmlTextForm::kPlainText
                                                                     : HtmlTextForm::kAsItStands;
        const HtmlCharset charset = segment.kind == TextKind::kRaw ? rawCharset : HtmlCharset::kAscii;
        std::size_t runOf = 0;
        for (std::size_t at = 0; at < segment.bytes.size(); ++at) {
            for (const auto& [marker, text] :
                 {std::pair{kHeaderMarker, TemplateText::kHeader}, std::pair{kEntryMarker, TemplateText::kEntry}}) {
                if (segment.bytes.compare(at, marker.size(), marker) != 0) {
                    continue;
                }
                // The replacement takes the marker's first letter's place; the tags between its letters stay, so
                // that the runs Word opened and closed around them still pair up.
                if (++markers > kMostMarkers) {
                    return {{}, TemplateProblem::kTooManyMarkers};
                }
                const std::size_t position = PositionOf(segment, at, runOf);
                inserted[position].push_back({{}, text, form, charset});
                if (segment.kind != TextKind::kRaw) {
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
    if (addressOf) {
        for (const AttributeValue& source : scan.sources) {
            const std::string address = AddressOf(templateHtml, source);
            if (IsRelativeAddress(address)) {
                std::vector<TemplatePart>& parts = inserted[source.begin];
                parts.insert(parts.begin(), TemplatePart{InAttribute(addressOf(address))});
                std::fill(removed.begin() + static_cast<std::ptrdiff_t>(source.begin),
                          removed.begin() + static_cast<std::ptrdiff_t>(source.end), true);
            }
        }
    }
    if (declareUtf8) {
        for (const AttributeValue& charset : scan.charsets) {
            inserted[charset.begin].push_back({"utf-8"});
            std::fill(removed.begin() + static_cast<std::ptrdiff_t>(charset.begin),
                      removed.begin() + static_cast<std::ptrdiff_t>(charset.end), true);
        }
    }
    TemplatePlan plan;
    const auto literal = [&plan]() -> std::string& {
        if (plan.parts.empty() || plan.parts.back().text != TemplateText::kNone) {
            plan.parts.emplace_back();
        }
        return plan.parts.back().bytes;
    };
    auto insertion = inserted.begin();
    for (std::size_t at = 0; at < templateHtml.size(); ++at) {
        if (insertion != inserted.end() && insertion->first == at) {
            for (TemplatePart& part : insertion->second) {
                if (part.text == TemplateText::kNone) {
                    literal() += part.bytes;
                } else {
                    plan.parts.push_back(std::move(part));
                }
            }
            ++insertion;
        }
        if (!removed[at]) {
            literal() += templateHtml[at];
        }
    }
    return plan;
}

bool WriteFilledTemplate(FormOutput& out, const TemplatePlan& plan, const DrawnText& header, const DrawnText& entry,
                         TextDecoding decoding) {
    return WriteParts(out, plan, header, decoding, entry, decoding);
}

FilledTemplate FillTemplate(std::string_view templateHtml, std::string_view header, std::string_view entry,
                            std::string_view imageBase) {
    ImageAddressing addressOf;
    if (!imageBase.empty()) {
        addressOf = [imageBase](std::string_view address) { return std::string(imageBase) + std::string(address); };
    }
    const TemplatePlan plan = PlanTemplate(templateHtml, addressOf);
    if (plan.problem != TemplateProblem::kNone) {
        return {{}, plan.problem};
    }
    FormOutput out;
    out.Bytes().reserve(templateHtml.size() + header.size() * 8 + entry.size() * 8);
    WriteParts(out, plan, DrawnText(std::string(header)), DecodingOf({header}), DrawnText(std::string(entry)),
               DecodingOf({entry}));
    return {std::move(out.Bytes()), TemplateProblem::kNone};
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

std::string UrlEscaped(std::string_view text) {
    std::string url;
    for (const char c : text) {
        AppendUrlEscaped(url, c);
    }
    return url;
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
        if (c == '\\') {
            url += '/';
        } else if (c == '/' || c == ':') {
            url += c;
        } else {
            AppendUrlEscaped(url, c);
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
