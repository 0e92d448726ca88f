// The conversion of a 1.x data file into the lines of a 2.0 settings and signature file.
#pragma once

#include <cstdint>

#include "engine/LineFile.h"

namespace converter {

// Reads legacy from its first line to its end and writes the 2.0 sections to output, each Files block with
// "Sigs=0"; gives the entry count that Sigs is to be set to.
std::int32_t ConvertLegacyData(engine::LineReader& legacy, engine::LineWriter& output);

}  // namespace converter
