// The sizes, runs, goals and fixed names of the size curve (bench/curve.sh).
#pragma once

#include <array>
#include <cstdint>

namespace bench {

constexpr std::array<std::uint32_t, 4> kCurveEntries{10, 1000, 100000, 1000000};
// Paired runs of each program at each size; fewer for the largest files, whose runs are long.
constexpr int kCurveRuns = 21;
constexpr int kCurveRunsLarge = 7;
// The runs at the smallest size alone, only to see that the curve runs.
constexpr int kCurveRunsSmallest = 2;
constexpr std::uint32_t kLargeEntries = 1000000;

// The launcher is faster than fortune at every size up to this one.
constexpr std::uint32_t kFasterThanFortuneUpTo = 100000;
// Under Wine the launcher's peak memory stays within this many KiB of its peak with the 12-entry example.
constexpr long kFlatMemoryKiB = 2048;
// Under Wine the launcher takes at most this many times the time of a program that only asks the shell to start the
// mail client, at every size up to this one.
constexpr double kWineTimeGoal = 1.2;
constexpr std::uint32_t kWineTimeGoalUpTo = 100000;

}  // namespace bench
