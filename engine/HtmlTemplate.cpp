// Filling the user's HTML signature with the drawn texts. Word, which Outlook's signature editor is, splits typed
// text into runs of its own markup, so the markers are looked for in the document's text with its tags taken out.
#include "engine/HtmlTemplate.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "engine/HtmlSignature.h"
#include "engine/TemplateMessages.h"
#include "platform/ProfileSyntax.h"

namespace engine {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

bool StartsTag(std::string_view html, std::size_t at) {
    if (at + 1 >= html.size()) {
        return false;
    }
    const char next = html[at + 1];
    return std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!' || next == '?';
}

// The position just after the tag that starts at at; a > inside a quoted attribute value does not end it.
std::size_t TagEnd(std::string_view html, std::size_t at) {
    char quote = 0;
    char previous = 0;
    for (std::size_t i = at + 1; i < html.size(); ++i) {
        const char c = html[i];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if ((c == '"' || c == '\'') && previous == '=') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
        if (!IsSpace(c)) {
            previous = c;
        }
    }
    return html.size();
}

// The text of html (outside tags and comments), each byte with its position in html.
struct DocumentText {
    std::string bytes;
    std::vector<std::size_t> positions;
};

DocumentText TextOf(std::string_view html) {
    DocumentText text;
    for (std::size_t at = 0; at < html.size();) {
        if (html.compare(at, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", at + 4);
            at = end == std::string_view::npos ? html.size() : end + 3;
        } else if (html[at] == '<' && StartsTag(html, at)) {
            at = TagEnd(html, at);
        } else {
            text.bytes += html[at];
            text.positions.push_back(at);
            ++at;
        }
    }
    return text;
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

// An address that names its place from the template's folder: no scheme (http:, cid:, data:, a drive letter),
// no root and no fragment alone.
bool IsRelativeAddress(std::string_view address) {
    if (address.empty() || address[0] == '/' || address[0] == '\\' || address[0] == '#') {
        return false;
    }
    const std::size_t colon = address.find(':');
    return colon == std::string_view::npos || address.find_first_of("/\\") < colon;
}

// The positions inside tags where a relative src attribute's value starts.
std::vector<std::size_t> RelativeSources(std::string_view html) {
    std::vector<std::size_t> starts;
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        const std::size_t end = std::min(TagEnd(html, at), html.size());
        for (std::size_t i = at + 1; i + 4 < end; ++i) {
            if (!IsSpace(html[i]) || !platform::SameName(html.substr(i + 1, 4), "src=")) {
                continue;
            }
            std::size_t value = i + 5;
            if (value < end && (html[value] == '"' || html[value] == '\'')) {
                ++value;
            }
            const std::size_t valueEnd = html.find_first_of("\"' >", value);
            if (IsRelativeAddress(html.substr(value, std::min(valueEnd, end) - value))) {
                starts.push_back(value);
            }
        }
    }
    return starts;
}

}  // namespace

FilledTemplate FillTemplate(std::string_view templateHtml, std::string_view header, std::string_view entry,
                            std::string_view imageBase) {
    if (IsNotText(templateHtml)) {
        return {{}, TemplateProblem::kNotText};
    }
    const DocumentText text = TextOf(templateHtml);
    std::vector<bool> removed(templateHtml.size(), false);
    std::map<std::size_t, std::string> inserted;
    const std::string headerHtml = HtmlText(header, HtmlCharset::kAscii);
    const std::string entryHtml = HtmlText(entry, HtmlCharset::kAscii);
    for (std::size_t at = 0; at < text.bytes.size(); ++at) {
        for (const auto& [marker, replacement] :
             {std::pair{kHeaderMarker, &headerHtml}, std::pair{kEntryMarker, &entryHtml}}) {
            if (text.bytes.compare(at, marker.size(), marker) != 0) {
                continue;
            }
            // The replacement takes the marker's first letter's place; the tags between its letters stay, so
            // that the runs Word opened and closed around them still pair up.
            inserted[text.positions[at]] += *replacement;
            for (std::size_t i = 0; i < marker.size(); ++i) {
                removed[text.positions[at + i]] = true;
            }
            at += marker.size() - 1;
            break;
        }
    }
    if (inserted.empty()) {
        return {{}, TemplateProblem::kNoMarker};
    }
    if (!imageBase.empty()) {
        for (const std::size_t start : RelativeSources(templateHtml)) {
            inserted[start].insert(0, imageBase);
        }
    }
    FilledTemplate filled;
    filled.html.reserve(templateHtml.size() + headerHtml.size() + entryHtml.size());
    for (std::size_t at = 0; at < templateHtml.size(); ++at) {
        if (const auto insertion = inserted.find(at); insertion != inserted.end()) {
            filled.html += insertion->second;
        }
        if (!removed[at]) {
            filled.html += templateHtml[at];
        }
    }
    return filled;
}

std::vector<std::string> RelativeImages(std::string_view templateHtml) {
    std::vector<std::string> images;
    for (const std::size_t start : RelativeSources(templateHtml)) {
        const std::size_t end = templateHtml.find_first_of("\"' >", start);
        images.emplace_back(templateHtml.substr(start, end == std::string_view::npos ? end : end - start));
    }
    return images;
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
    } else if (problem == TemplateProblem::kNoMarker) {
        what = kTemplateNoMarker;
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
