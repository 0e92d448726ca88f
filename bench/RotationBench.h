// The cost of one rotation over a large settings file, against plain reads of the same bytes.
#pragma once

#include <cstdint>
#include <string>

#include "BenchConstants.h"

namespace bench {

struct RotationFigures {
    std::uint32_t entries = 0;
    std::uint64_t fileBytes = 0;
    int repetitions = 0;
    double fullReadMs = 0;       // mean of one read of the whole file
    double rotationMs = 0;       // mean of one WriteNewSignatures
    double passedReadMs = 0;     // mean of one read of the bytes a rotation passed
    double meanPassedBytes = 0;  // up to the end of the drawn entry
};

// Generates the settings file in folder and times rotations with a clock that differs from one to the next,
// each followed by a read of exactly the bytes that rotation passed, and reads of the whole file between them.
RotationFigures MeasureRotation(const std::string& folder, const BenchSize& size);

}  // namespace bench
