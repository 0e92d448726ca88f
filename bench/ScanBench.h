// The line-start scan alone against memory bandwidth: the same bytes, in the reader's buffer size, scanned, passed
// by memchr and copied.
#pragma once

#include <cstdint>

namespace bench {

struct ScanFigures {
    std::uint64_t bytes = 0;
    double scanMs = 0;    // each vector scan the processor has: the fastest
    double plainMs = 0;   // the scan byte by byte
    double memchrMs = 0;  // a memchr loop from line feed to line feed over the same pieces
    double absentMs = 0;  // one memchr a piece for a byte it does not hold (Ctrl-Z): every byte read once, no more
    double copyMs = 0;    // a copy of the same pieces
};

// Generates a file of entries in memory and times each pass over it, the least of repetitions.
ScanFigures MeasureScan(std::uint32_t entries, int repetitions);

}  // namespace bench
