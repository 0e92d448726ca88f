// The texts a signature is made of, as the writer reads them from "Orvo.ini": header lines, entries, and their
// count.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/LineFile.h"

namespace engine {

// A line of a signature text gets to this many characters, and no further.
constexpr std::size_t kCopyLine = 81;

// Takes one line of a signature text.
using LineSink = std::function<void(const std::string& line)>;

// One line of a signature text, at most the copy length, never cut inside a UTF-8 character.
std::string ReadCopyLine(LineReader& input);

// Walks from the first line to the [Body] section line, handing every header text on the way to sink (none: the
// header texts are passed over); true when the [Body] section line was found.
bool ScanSections(LineReader& input, const LineSink& sink);

// From the line after the [Body] section line: entries closed by their comment line, and a last one that holds
// text without its closing comment line.
std::uint32_t CountEntries(LineReader& input);

// The lines of the entry that starts after the comment line input has just passed, up to the next comment line
// (which is passed too) or the end.
void CopyEntryLines(LineReader& input, const LineSink& sink);

}  // namespace engine
