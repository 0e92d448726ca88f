// The setup's block of lines: found by its markers, amended line by line, or added at the end.
#include "mailsetup/MarkedBlock.h"

#include "mailcheck/ClientFile.h"
#include "mailcheck/PrefsSyntax.h"
#include "mailsetup/SetupTexts.h"

namespace mailsetup {
namespace {

// Whether Thunderbird reads lines added at the end of contents as statements of their own, by its own preference
// grammar: a statement put there is read, not taken into a string or "/* */" comment left open, nor dropped with a
// last statement that lacks its ";", nor lost after a NUL byte, where Thunderbird's reading ends.
bool EndsBetweenStatements(std::string_view contents) {
    constexpr std::string_view kProbe = "orvo95.launcher.setup.probe";
    bool probeRead = false;
    mailcheck::PrefsParser parser(
        [&probeRead, kProbe](mailcheck::Preference&& preference) { probeRead = preference.name == kProbe; });
    parser.Feed(contents);
    parser.Feed("\nuser_pref(\"" + std::string(kProbe) + "\", 1);\n");
    parser.Finish();
    return probeRead;
}

}  // namespace

std::optional<std::string> WithBlockLines(std::string_view contents,
                                          const std::vector<std::pair<std::string, std::string>>& lines,
                                          LineSyntax syntax) {
    const std::string comment = syntax == LineSyntax::kHashComments ? "# " : "// ";
    const std::string begin = comment + std::string(kBlockBegin);
    const std::string end = comment + std::string(kBlockEnd);
    const std::string lineEnd = mailcheck::LineEndOf(contents);
    const std::vector<mailcheck::ClientLine> fileLines = mailcheck::SplitClientLines(contents);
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
