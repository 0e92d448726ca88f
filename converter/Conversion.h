// The conversion of a 1.x data file into the lines of a 2.0 settings and signature file.
#pragma once

#include <cstdint>

#include "engine/model/LineFile.h"

namespace converter {

struct LegacyConversion {
    std::int32_t entryCount = 0;  // what Sigs is to be set to
    // A mail client or signature file name, or an entry line, was found: without one the file is no 1.x data
    // file (empty, binary, or lines ended by line feeds alone).
    bool foundAnything = false;
};

// Reads legacy from its first line to its end and writes the 2.0 sections to output, each Files block with
// "Sigs=0".
LegacyConversion ConvertLegacyData(engine::LineReader& legacy, engine::LineWriter& output);

}  // namespace converter
