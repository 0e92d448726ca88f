// The native launcher's start floor: "launcher --print" on the example against /bin/true, which starts, links the
// C library and ends, in interleaved pairs; medians and least times of each and of the ratio run by run.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Verdict.h"

namespace bench {
namespace {

constexpr int kRuns = 2001;
constexpr int kRunsSmallest = 5;
// The launcher's print costs at most this many times an empty program.
constexpr double kStartGoal = 1.2;

int Main(bool smallest, const std::vector<std::string>& launchers) {
    const std::string example = std::filesystem::path(ORVO_BENCH_EXAMPLE).parent_path().string();
    const int runs = smallest ? kRunsSmallest : kRuns;
    std::vector<std::vector<std::string>> programs{{"/bin/true", "--print"}};
    for (const std::string& launcher : launchers) programs.push_back({launcher, "--print"});
    std::vector<std::vector<double>> ms(programs.size()), ratio(programs.size());
    for (const auto& program : programs) RunOnce(program, example);  // caches warm, untimed
    for (int run = 0; run < runs; ++run) {
        std::vector<double> times(programs.size());
        for (std::size_t n = 0; n < programs.size(); ++n) {
            const std::size_t i = (n + static_cast<std::size_t>(run)) % programs.size();
            times[i] = RunOnce(programs[i], example).ms;
            ms[i].push_back(times[i]);
        }
        for (std::size_t i = 1; i < programs.size(); ++i) ratio[i].push_back(times[i] / times[0]);
    }
    std::printf("The start floor: --print on the example against /bin/true (%s), %d interleaved runs.\n",
                MeasuredOn().c_str(), runs);
    std::printf("| program | median ms | least ms | ratio to /bin/true: median (quartiles) | of least times |\n");
    std::printf("|---|---|---|---|---|\n");
    const Spread floor = SpreadOf(ms[0]);
    std::printf("| /bin/true | %.3f | %.3f | | |\n", floor.median, floor.least);
    for (std::size_t i = 1; i < programs.size(); ++i) {
        const Spread s = SpreadOf(ms[i]), r = SpreadOf(ratio[i]);
        std::printf("| %s | %.3f | %.3f | %.2f (%.2f-%.2f) | %.2f |\n", programs[i][0].c_str(), s.median, s.least,
                    r.median, r.low, r.high, s.least / floor.least);
        std::printf("Goal (%s): within %.1f times /bin/true: %s\n", programs[i][0].c_str(), kStartGoal,
                    Verdict(r.median <= kStartGoal, smallest));
    }
    return 0;
}

}  // namespace
}  // namespace bench

// "--smallest": a few runs, only to see that it runs. LAUNCHER...: the launchers to compare (the one built beside
// the benchmarks when none is named).
int main(int argc, char** argv) {
    return bench::Guarded("orvo_start", [&] {
        const bench::Arguments arguments = bench::ReadArguments(argc, argv);
        return bench::Main(arguments.smallest, bench::LaunchersOr(arguments.rest, ORVO_BENCH_LAUNCHER));
    });
}
