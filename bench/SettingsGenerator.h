// Makes settings files of any number of entries, with the layout the converter writes, for the benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// What the benchmarks need to know about a generated file to check and to size their reads.
struct GeneratedFile {
    std::uint64_t size = 0;
    // For entry k (from 1), entryEnd[k - 1] is the offset just past the comment line that closes it, where a
    // rotation that draws it stops reading.
    std::vector<std::uint64_t> entryEnd;
};

// Writes [Files] with the given key lines, a header of a few lines, and entries of 1 to 4 lines of up to
// 80 characters; the first line of entry k begins with "Entry k:". The same arguments give the same bytes.
GeneratedFile WriteSettingsFile(const std::string& path, const std::vector<std::string>& keyLines,
                                std::uint32_t entries);

// The number k of a signature that holds entry k, or 0 when it holds none.
std::uint32_t EntryNumberIn(const std::string& signature);

}  // namespace bench
