// The setup's own lines in a client's file of lines (mutt's and neomutt's rc file, Thunderbird's user.js): one
// block between marker comments at the end of the file, which a later setup amends.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mailsetup {

enum class LineSyntax {
    kHashComments,   // mutt: "#" comments, a line ending in "\" goes on in the next
    kSlashComments,  // Thunderbird's preferences: "//" comments, "/* */" over several lines
};

// contents with each line (first) in the block: in place of a line of the block that begins as it does (second),
// else at the block's end; the block at the end of the file where it is not there. The file's line end is kept
// (CRLF where its first line has one). Nothing where the setup cannot be sure the lines are read as lines: the
// markers more than once or out of order, a last line that goes on; in Thunderbird's preferences a comment or string
// left open, or a last statement without its ";".
std::optional<std::string> WithBlockLines(std::string_view contents,
                                          const std::vector<std::pair<std::string, std::string>>& lines,
                                          LineSyntax syntax);

}  // namespace mailsetup
