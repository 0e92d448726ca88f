// The sizes, runs, goals and fixed names of the size curve (bench/curve.sh).
#pragma once

#include <array>
#include <cstdint>

namespace bench {

constexpr std::array<std::uint32_t, 4> kCurveEntries{10, 1000, 100000, 1000000};
// Paired runs of each program at each size; fewer for the largest files, whose runs are long.
constexpr int kCurveRuns = 21;
constexpr int kCurveRunsLarge = 7;
constexpr std::uint32_t kLargeEntries = 1000000;

// The launcher is faster than fortune at every size up to this one.
constexpr std::uint32_t kFasterThanFortuneUpTo = 100000;
// Under Wine the launcher's peak memory stays within this many KiB of its peak with the 12-entry example.
constexpr long kFlatMemoryKiB = 2048;

// The mail client of the generated settings under Wine, and the program the baseline starts: both missing, so
// that each pays the shell's search and nothing else.
constexpr const char* kMissingMailClient = "orvo-bench-missing-mail-client.exe";

}  // namespace bench
