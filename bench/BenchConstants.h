// The sizes, repetitions, goals and fixed names of the engine benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bench {

// How much the benchmarks measure: the full size for the figures, the smallest to see them run at all.
struct BenchSize {
    std::uint32_t rotationEntries;
    int rotationRepetitions;
    int processRuns;
};
constexpr BenchSize kFullSize{100000, 200, 50};
constexpr BenchSize kSmallestSize{100, 3, 2};

constexpr std::uint32_t kLauncherEntries = 12;
constexpr std::size_t kReadChunk = 64 * 1024;

// A rotation may cost this many times a plain read of the bytes it passes.
constexpr double kRotationGoal = 1.5;
// The launcher's whole process takes less than fortune's.
constexpr double kLauncherGoal = 1.0;

constexpr std::string_view kSignatureFileName = "Signatur.pce";
constexpr std::string_view kFortune = "/usr/games/fortune";
// A mail client that starts and ends at once, so the launcher's run is all that is measured.
constexpr std::string_view kMailClient = "/bin/true";

}  // namespace bench
