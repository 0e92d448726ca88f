// HTML's tokenizer, as far as a template needs it: the data state and the tags, comments and bogus comments that
// leave it, the attributes of a tag by their own states, and the text-only and markup-free contents of elements.
// Every step moves forward, so a template of any size is scanned in one pass.
#include "engine/forms/TemplateScan.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/AsciiCase.h"
#include "platform/ProfileSyntax.h"

namespace engine {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Elements whose content the tokenizer reads as text without tags (RCDATA), those whose content it shows as it
// stands (<xmp>'s RAWTEXT, PLAINTEXT), and those whose content is no text at all (RAWTEXT, script data).
// <noscript> is neither where scripts are off, as in mail.
constexpr std::array<std::string_view, 2> kPlainTextElements = {"title", "textarea"};
constexpr std::array<std::string_view, 2> kShownRawElements = {"xmp", "plaintext"};
constexpr std::array<std::string_view, 5> kRawElements = {"script", "style", "iframe", "noembed", "noframes"};

// The attributes whose values name images (src of <img> and of VML's <v:imagedata>, background of tables and
// cells, the candidates of srcset).
constexpr std::array<std::string_view, 3> kSourceAttributes = {"src", "background", "srcset"};

bool IsOneOf(std::string_view name, const auto& names) {
    return std::any_of(names.begin(), names.end(), [name](std::string_view n) { return platform::SameName(name, n); });
}

class Scanner {
public:
    explicit Scanner(std::string_view html) : html_(html) {}

    TemplateScan Run() {
        std::size_t at = 0;
        while (at < html_.size()) {
            const std::size_t open = std::min(html_.find('<', at), html_.size());
            AddText(at, open, TextKind::kMarkup);
            at = open < html_.size() ? AfterMarkup(open) : open;
        }
        return std::move(scan_);
    }

private:
    void AddText(std::size_t begin, std::size_t end, TextKind kind) {
        if (begin == end) {
            return;
        }
        std::vector<TextRun>& text = scan_.text;
        if (kind == TextKind::kMarkup && !text.empty() && text.back().kind == kind && text.back().end == begin) {
            text.back().end = end;
        } else {
            text.push_back({begin, end, kind});
        }
    }

    // From the < at open: the position after what it opens, its text (a < that opens nothing) recorded.
    std::size_t AfterMarkup(std::size_t open) {
        const std::size_t next = open + 1;
        const char c = next < html_.size() ? html_[next] : '\0';
        if (IsAsciiLetter(c)) {
            return AfterStartTag(next);
        }
        if (c == '/') {
            const char after = next + 1 < html_.size() ? html_[next + 1] : '\0';
            if (IsAsciiLetter(after)) {
                return AfterTag(next + 1, nullptr);
            }
            if (after == '>') {
                return next + 2;
            }
            if (after == '\0' && next + 1 >= html_.size()) {
                AddText(open, html_.size(), TextKind::kMarkup);
                return html_.size();
            }
            return AfterBogusComment(next + 1);
        }
        if (c == '!') {
            return html_.compare(next + 1, 2, "--") == 0 ? AfterComment(next + 3) : AfterBogusComment(next + 1);
        }
        if (c == '?') {
            return AfterBogusComment(next);
        }
        AddText(open, next, TextKind::kMarkup);
        return next;
    }

    std::size_t AfterBogusComment(std::size_t from) const {
        const std::size_t end = html_.find('>', from);
        return end == std::string_view::npos ? html_.size() : end + 1;
    }

    // from: just after <!--. A conditional comment (<!--[if gte vml 1]>, Word's pictures for Outlook) is no text,
    // but Outlook reads the tags in it: their sources are recorded as those of any tag.
    std::size_t AfterComment(std::size_t from) {
        const std::size_t end = CommentEnd(from);
        if (html_.compare(from, 3, "[if") != 0) {
            return end;
        }
        const std::size_t sources = scan_.sources.size();
        inComment_ = true;
        std::string_view tagName;
        for (std::size_t at = html_.find('<', from); at < end; at = html_.find('<', at)) {
            at = at + 1 < html_.size() && IsAsciiLetter(html_[at + 1]) ? AfterTag(at + 1, &tagName) : at + 1;
        }
        inComment_ = false;
        // A tag that the comment's end cuts off is none.
        while (scan_.sources.size() > sources && scan_.sources.back().end > end) {
            scan_.sources.pop_back();
        }
        return end;
    }

    // from: just after <!--. An empty comment (<!--> or <!--->) ends at once; else the comment ends at the first
    // --> or --!>, however many dashes lead up to it.
    std::size_t CommentEnd(std::size_t from) const {
        if (html_.compare(from, 1, ">") == 0) {
            return from + 1;
        }
        if (html_.compare(from, 2, "->") == 0) {
            return from + 2;
        }
        for (std::size_t dashes = html_.find("--", from); dashes != std::string_view::npos;
             dashes = html_.find("--", dashes + 2)) {
            while (html_.compare(dashes + 2, 1, "-") == 0) {
                ++dashes;
            }
            if (html_.compare(dashes + 2, 1, ">") == 0) {
                return dashes + 3;
            }
            if (html_.compare(dashes + 2, 2, "!>") == 0) {
                return dashes + 4;
            }
        }
        return html_.size();
    }

    // name: the first letter of a start tag's name. What follows the tag depends on the element it opens.
    std::size_t AfterStartTag(std::size_t name) {
        std::string_view tagName;
        const std::size_t end = AfterTag(name, &tagName);
        const bool plain = IsOneOf(tagName, kPlainTextElements);
        const bool shownRaw = IsOneOf(tagName, kShownRawElements);
        if (!plain && !shownRaw && !IsOneOf(tagName, kRawElements)) {
            return end;
        }
        const std::size_t close = platform::SameName(tagName, "plaintext") ? html_.size()
                                  : platform::SameName(tagName, "script")  ? EndOfScript(end)
                                                                           : EndTagOf(tagName, end);
        if (plain || shownRaw) {
            scan_.text.push_back({end, close, plain ? TextKind::kPlain : TextKind::kRaw});
        }
        return close;
    }

    // Whether an end tag </name, or (withSlash false) a start tag <name, begins at at: the name followed by a
    // blank, / or >.
    bool TagAt(std::size_t at, std::string_view name, bool withSlash) const {
        const std::size_t nameAt = at + (withSlash ? 2 : 1);
        const std::size_t after = nameAt + name.size();
        return after <= html_.size() && html_[at] == '<' && (!withSlash || html_[at + 1] == '/') &&
               platform::SameName(html_.substr(nameAt, name.size()), name) &&
               (after == html_.size() || IsSpace(html_[after]) || html_[after] == '/' || html_[after] == '>');
    }

    // The position of the end tag </name that ends an element's content from from on, or the end of html.
    std::size_t EndTagOf(std::string_view name, std::size_t from) const {
        for (std::size_t at = html_.find("</", from); at != std::string_view::npos; at = html_.find("</", at + 2)) {
            if (TagAt(at, name, true)) {
                return at;
            }
        }
        return html_.size();
    }

    // The end of a script's content from from on: its </script, except inside a <!-- in which a <script opened a
    // part that only its own </script or the --> ends (HTML's double-escaped script data).
    std::size_t EndOfScript(std::size_t from) const {
        enum class State { kData, kEscaped, kDoubleEscaped } state = State::kData;
        std::size_t at = from;
        while (at < html_.size()) {
            if (state != State::kDoubleEscaped && TagAt(at, "script", true)) {
                return at;
            }
            if (state == State::kData && html_.compare(at, 4, "<!--") == 0) {
                state = State::kEscaped;
                at += 2;  // its dashes may be those of a --> at once
            } else if (state != State::kData && html_.compare(at, 3, "-->") == 0) {
                state = State::kData;
                at += 3;
            } else if (state == State::kEscaped && TagAt(at, "script", false)) {
                state = State::kDoubleEscaped;
                at += 7;
            } else if (state == State::kDoubleEscaped && TagAt(at, "script", true)) {
                state = State::kEscaped;
                at += 8;
            } else {
                ++at;
            }
        }
        return html_.size();
    }

    // A tag from the first letter of its name to the position after its >; a tag that the end of html cuts off is
    // dropped, as HTML drops it. tagName: where a start tag's name and its sources are wanted.
    std::size_t AfterTag(std::size_t name, std::string_view* tagName) {
        std::size_t at = name;
        while (at < html_.size() && !IsSpace(html_[at]) && html_[at] != '/' && html_[at] != '>') {
            ++at;
        }
        if (tagName != nullptr) {
            *tagName = html_.substr(name, at - name);
        }
        int sourcesSeen = 0;  // a bit for each of kSourceAttributes; the first of each counts, as HTML has it
        while (true) {
            while (at < html_.size() && (IsSpace(html_[at]) || html_[at] == '/')) {
                ++at;
            }
            if (at >= html_.size()) {
                return html_.size();
            }
            if (html_[at] == '>') {
                return at + 1;
            }
            // An attribute's name may begin with =; it ends at a blank, /, > or =.
            const std::size_t nameBegin = at++;
            while (at < html_.size() && !IsSpace(html_[at]) && html_[at] != '/' && html_[at] != '>' &&
                   html_[at] != '=') {
                ++at;
            }
            const std::size_t attributeEnd = at;
            const std::string_view attributeName = html_.substr(nameBegin, at - nameBegin);
            const int source = SourceAttribute(attributeName);
            while (at < html_.size() && IsSpace(html_[at])) {
                ++at;
            }
            if (at >= html_.size() || html_[at] != '=') {
                continue;
            }
            ++at;
            while (at < html_.size() && IsSpace(html_[at])) {
                ++at;
            }
            std::size_t valueBegin = at;
            std::size_t valueEnd = at;
            if (at < html_.size() && (html_[at] == '"' || html_[at] == '\'')) {
                valueBegin = at + 1;
                valueEnd = std::min(html_.find(html_[at], valueBegin), html_.size());
                at = std::min(valueEnd + 1, html_.size());
            } else {
                while (at < html_.size() && !IsSpace(html_[at]) && html_[at] != '>') {
                    ++at;
                }
                valueEnd = at;
            }
            if (source >= 0 && (sourcesSeen & (1 << source)) == 0 && tagName != nullptr) {
                AddSources(static_cast<std::size_t>(source), valueBegin, valueEnd);
            }
            sourcesSeen |= source >= 0 ? 1 << source : 0;
            if (tagName != nullptr && !inComment_ && platform::SameName(*tagName, "meta")) {
                AddCharset(html_.substr(nameBegin, attributeEnd - nameBegin), valueBegin, valueEnd);
            }
        }
    }

    static int SourceAttribute(std::string_view name) {
        for (std::size_t i = 0; i < kSourceAttributes.size(); ++i) {
            if (platform::SameName(name, kSourceAttributes[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The address of an src or background value; each candidate's address of a srcset ("a.png 1x, b.png 2x").
    void AddSources(std::size_t attribute, std::size_t begin, std::size_t end) {
        if (kSourceAttributes[attribute] != "srcset") {
            scan_.sources.push_back(Trimmed(begin, end));
            return;
        }
        std::size_t at = begin;
        while (at < end) {
            while (at < end && (IsSpace(html_[at]) || html_[at] == ',')) {
                ++at;
            }
            const std::size_t address = at;
            while (at < end && !IsSpace(html_[at])) {
                ++at;
            }
            std::size_t addressEnd = at;
            while (addressEnd > address && html_[addressEnd - 1] == ',') {
                --addressEnd;
            }
            if (addressEnd > address) {
                scan_.sources.push_back({address, addressEnd});
            }
            while (at < end && html_[at] != ',') {
                ++at;
            }
        }
    }

    // A URL's or a charset's leading and trailing blanks are no part of it.
    AttributeValue Trimmed(std::size_t begin, std::size_t end) const {
        while (begin < end && IsSpace(html_[begin])) {
            ++begin;
        }
        while (end > begin && IsSpace(html_[end - 1])) {
            --end;
        }
        return {begin, end};
    }

    // A <meta> attribute that declares a charset: charset="NAME", or content="text/html; charset=NAME".
    void AddCharset(std::string_view attribute, std::size_t valueBegin, std::size_t valueEnd) {
        if (platform::SameName(attribute, "charset")) {
            scan_.charsets.push_back(Trimmed(valueBegin, valueEnd));
            return;
        }
        if (!platform::SameName(attribute, "content")) {
            return;
        }
        constexpr std::string_view kCharset = "charset";
        for (std::size_t at = valueBegin; at + kCharset.size() <= valueEnd; ++at) {
            if (!platform::SameName(html_.substr(at, kCharset.size()), kCharset)) {
                continue;
            }
            std::size_t name = at + kCharset.size();
            while (name < valueEnd && IsSpace(html_[name])) {
                ++name;
            }
            if (name >= valueEnd || html_[name] != '=') {
                continue;
            }
            ++name;
            while (name < valueEnd && (IsSpace(html_[name]) || html_[name] == '"' || html_[name] == '\'')) {
                ++name;
            }
            std::size_t end = name;
            while (end < valueEnd && !IsSpace(html_[end]) && html_[end] != ';' && html_[end] != '"' &&
                   html_[end] != '\'') {
                ++end;
            }
            scan_.charsets.push_back({name, end});
            return;
        }
    }

    std::string_view html_;
    TemplateScan scan_;
    bool inComment_ = false;  // in a conditional comment, whose <meta> elements declare nothing
};

}  // namespace

TemplateScan ScanTemplate(std::string_view html) { return Scanner(html).Run(); }

}  // namespace engine
