// The section scan and the fast entry count, by the line rules of LineReader.
#include "engine/model/SectionScan.h"

#include <string_view>

#include "engine/model/Messages.h"
#include "engine/model/SettingsFile.h"
#include "platform/Utf8.h"

namespace engine {
namespace {

// The bytes past the copy length that tell whether the cut falls inside a UTF-8 character: at most three more.
constexpr std::size_t kUtf8Lookahead = 3;

}  // namespace

// One line of a signature text, at most the copy length, cut between two UTF-8 characters where the cut would
// fall inside one: a mail client that meets half a character may take the whole signature file for another
// encoding. Only bytes after the cut that finish the character as UTF-8 count as such; in 8-bit text every byte is
// a character of its own, and the line keeps the copy length.
std::string ReadCopyLine(LineReader& input) {
    std::string line = input.ReadLine(kCopyLine + kUtf8Lookahead);
    if (line.size() <= kCopyLine) {
        return line;
    }
    const std::size_t whole = platform::WholeCharactersLength(std::string_view(line).substr(0, kCopyLine));
    bool cutInsideCharacter = false;
    for (std::size_t end = kCopyLine + 1; whole < kCopyLine && end <= line.size(); ++end) {
        cutInsideCharacter = cutInsideCharacter || platform::IsUtf8(std::string_view(line).substr(whole, end - whole));
    }
    line.resize(cutInsideCharacter ? whole : kCopyLine);
    return line;
}

void CopyEntryLines(LineReader& input, const LineSink& sink) {
    while (!input.AtEnd()) {
        std::string line = ReadCopyLine(input);
        if (IsCommentLine(line)) {
            return;
        }
        if (sink) {
            sink(line);
        }
    }
}

bool ScanSections(LineReader& input, LineWriter* output) {
    return output ? ScanSections(input, [output](const std::string& line) { output->WriteLine(line); })
                  : ScanSections(input, LineSink());
}

bool ScanSections(LineReader& input, const LineSink& sink) {
    while (!input.AtEnd()) {
        std::string line = input.ReadLine(kSectionView);
        if (line.starts_with(kHeaderSection)) {
            // A header text ends at its comment line, as an entry does.
            CopyEntryLines(input, sink);
        } else if (line.starts_with(kBodySection)) {
            return true;
        }
    }
    return false;
}

// Entries closed by their comment line, and a last one that holds text without its closing comment line.
std::uint32_t CountEntries(LineReader& input) {
    if (!ScanSections(input, nullptr)) {
        return 0;
    }
    const CommentTally tally = input.CountCommentLines();
    if (tally.commentLines == 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(tally.commentLines - 1 + (tally.textAfterLastComment ? 1 : 0));
}

}  // namespace engine
