// The setup's block of lines: found by its markers, amended line by line, or added at the end.
#include "mailsetup/MarkedBlock.h"

#include "mailsetup/SetupTexts.h"
#include "mailsetup/TextLines.h"

namespace mailsetup {
namespace {

// Whether Thunderbird's preference grammar is between statements at the end of contents, so that lines added
// there are read as statements of their own: no string and no "/* */" comment left open, no statement without its
// ";" (Thunderbird would read the added lines as part of it and drop them with it, up to the next ";"), and no NUL
// byte, where Thunderbird's reading ends. One pass over the bytes, as its lexer makes.
bool EndsBetweenStatements(std::string_view contents) {
    enum class In { kCode, kString, kEscape, kLineComment, kBlockComment };
    In in = In::kCode;
    char quote = 0;
    char last = ';';  // the last byte of a statement's tokens so far
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const char c = contents[i];
        const char next = i + 1 < contents.size() ? contents[i + 1] : '\0';
        if (c == '\0') {
            return false;
        }
        switch (in) {
            case In::kCode:
                if (c == '"' || c == '\'') {
                    in = In::kString;
                    quote = last = c;
                } else if (c == '/' && (next == '/' || next == '*')) {
                    in = next == '/' ? In::kLineComment : In::kBlockComment;
                    ++i;
                } else if (c == '#') {
                    in = In::kLineComment;
                } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') {
                    last = c;
                }
                break;
            case In::kString:
                in = c == '\\' ? In::kEscape : c == quote ? In::kCode : In::kString;
                break;
            case In::kEscape:
                in = In::kString;
                break;
            case In::kLineComment:
                in = c == '\r' || c == '\n' ? In::kCode : In::kLineComment;
                break;
            case In::kBlockComment:
                if (c == '*' && next == '/') {
                    in = In::kCode;
                    ++i;
                }
                break;
        }
    }
    return (in == In::kCode || in == In::kLineComment) && last == ';';
}

}  // namespace

std::optional<std::string> WithBlockLines(std::string_view contents,
                                          const std::vector<std::pair<std::string, std::string>>& lines,
                                          LineSyntax syntax) {
    const std::string comment = syntax == LineSyntax::kHashComments ? "# " : "// ";
    const std::string begin = comment + std::string(kBlockBegin);
    const std::string end = comment + std::string(kBlockEnd);
    const std::string lineEnd = LineEndOf(contents);
    const std::vector<TextLine> fileLines = SplitTextLines(contents);
    std::size_t beginAt = fileLines.size();
    std::size_t endAt = fileLines.size();
    for (std::size_t i = 0; i < fileLines.size(); ++i) {
        if (fileLines[i].text == begin || fileLines[i].text == end) {
            std::size_t& at = fileLines[i].text == begin ? beginAt : endAt;
            if (at != fileLines.size()) {
                return std::nullopt;
            }
            at = i;
        }
    }
    const bool hasBlock = beginAt != fileLines.size();
    if (hasBlock != (endAt != fileLines.size()) || (hasBlock && endAt < beginAt)) {
        return std::nullopt;
    }
    if (syntax == LineSyntax::kSlashComments && !EndsBetweenStatements(contents)) {
        return std::nullopt;
    }
    if (!hasBlock) {
        if (syntax == LineSyntax::kHashComments && !fileLines.empty() && fileLines.back().text.ends_with('\\')) {
            return std::nullopt;
        }
        std::string updated(contents);
        if (!updated.empty() && !updated.ends_with('\n')) {
            updated += lineEnd;
        }
        updated += begin + lineEnd;
        for (const auto& line : lines) {
            updated += line.first + lineEnd;
        }
        return updated + end + lineEnd;
    }
    std::vector<std::string> block;
    for (std::size_t i = beginAt + 1; i < endAt; ++i) {
        block.emplace_back(fileLines[i].text);
    }
    for (const auto& [line, start] : lines) {
        bool placed = false;
        for (std::string& held : block) {
            if (!placed && !start.empty() && held.starts_with(start)) {
                held = line;
                placed = true;
            }
        }
        if (!placed) {
            block.push_back(line);
        }
    }
    // The bytes up to the block's first line and from its end marker on stay as they are.
    const std::size_t offset = fileLines[beginAt].next;
    const std::size_t after = fileLines[endAt].start;
    std::string updated(contents.substr(0, offset));
    for (const std::string& line : block) {
        updated += line + lineEnd;
    }
    return updated.append(contents.substr(after));
}

}  // namespace mailsetup
