// The writer's own pass over the settings file, which keeps no more than a line: the section scan that copies the
// header texts on its way to the body, and the fast count of the entries. Both agree with ReadSettingsFile on
// every file, which a differential test holds them to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/model/LineFile.h"

namespace engine {

// One line of a signature text, at most the copy length, cut between two UTF-8 characters where the cut would
// fall inside one.
std::string ReadCopyLine(LineReader& input);

// Takes one line of a signature text.
using LineSink = std::function<void(const std::string& line)>;

// Walks from the first line to the [Body] section line, handing every header text on the way to output (none: to
// pass over them); true when the [Body] section line was found.
bool ScanSections(LineReader& input, LineWriter* output);
// The same, each header line to sink (empty: passed over).
bool ScanSections(LineReader& input, const LineSink& sink);

// The lines of the text that starts after the comment line input has just passed, up to the next comment line
// (which is passed too) or the end, each to sink (empty: passed over).
void CopyEntryLines(LineReader& input, const LineSink& sink);

// The entries of the file from its first line, without a call per line: the count of ReadSettingsFile.
std::uint32_t CountEntries(LineReader& input);

}  // namespace engine
