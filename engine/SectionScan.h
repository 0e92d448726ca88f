// The writer's own pass over the settings file, which keeps no more than a line: the section scan that copies the
// header texts on its way to the body, and the fast count of the entries. Both agree with ReadSettingsFile on
// every file, which a differential test holds them to.
#pragma once

#include <cstdint>
#include <string>

#include "engine/LineFile.h"

namespace engine {

// One line of a signature text, at most the copy length, cut between two UTF-8 characters where the cut would
// fall inside one.
std::string ReadCopyLine(LineReader& input);

// Walks from the first line to the [Body] section line, handing every header text on the way to output (none: to
// pass over them); true when the [Body] section line was found.
bool ScanSections(LineReader& input, LineWriter* output);

// The entries of the file from its first line, without a call per line: the count of ReadSettingsFile.
std::uint32_t CountEntries(LineReader& input);

}  // namespace engine
