// The setup's block of lines: found by its markers, amended line by line, or added at the end.
#include "mailsetup/MarkedBlock.h"

#include "mailsetup/SetupTexts.h"

namespace mailsetup {
namespace {

std::vector<std::string_view> SplitLines(std::string_view contents) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < contents.size()) {
        const std::size_t end = contents.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? contents.size() : end;
        std::string_view line = contents.substr(start, stop - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = stop + 1;
    }
    return lines;
}

// A "/*" with no "*/" after it: what follows would be comment.
bool CommentLeftOpen(std::string_view contents) {
    const std::size_t open = contents.rfind("/*");
    return open != std::string_view::npos && contents.find("*/", open + 2) == std::string_view::npos;
}

}  // namespace

std::optional<std::string> WithBlockLines(std::string_view contents,
                                          const std::vector<std::pair<std::string, std::string>>& lines,
                                          LineSyntax syntax) {
    const std::string comment = syntax == LineSyntax::kHashComments ? "# " : "// ";
    const std::string begin = comment + std::string(kBlockBegin);
    const std::string end = comment + std::string(kBlockEnd);
    const std::size_t firstEnd = contents.find('\n');
    const std::string lineEnd =
        firstEnd != std::string_view::npos && firstEnd > 0 && contents[firstEnd - 1] == '\r' ? "\r\n" : "\n";
    const std::vector<std::string_view> fileLines = SplitLines(contents);
    std::size_t beginAt = fileLines.size();
    std::size_t endAt = fileLines.size();
    for (std::size_t i = 0; i < fileLines.size(); ++i) {
        if (fileLines[i] == begin || fileLines[i] == end) {
            std::size_t& at = fileLines[i] == begin ? beginAt : endAt;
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
    if (syntax == LineSyntax::kSlashComments && CommentLeftOpen(contents)) {
        return std::nullopt;
    }
    if (!hasBlock) {
        if (syntax == LineSyntax::kHashComments && !fileLines.empty() && fileLines.back().ends_with('\\')) {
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
    std::vector<std::string> block(fileLines.begin() + static_cast<std::ptrdiff_t>(beginAt) + 1,
                                   fileLines.begin() + static_cast<std::ptrdiff_t>(endAt));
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
    // The bytes before the block's first line and after its last stay as they are.
    std::size_t offset = 0;
    for (std::size_t i = 0; i <= beginAt; ++i) {
        offset = contents.find('\n', offset) + 1;
    }
    std::size_t after = offset;
    for (std::size_t i = beginAt + 1; i < endAt; ++i) {
        after = contents.find('\n', after) + 1;
    }
    std::string updated(contents.substr(0, offset));
    for (const std::string& line : block) {
        updated += line + lineEnd;
    }
    return updated.append(contents.substr(after));
}

}  // namespace mailsetup
