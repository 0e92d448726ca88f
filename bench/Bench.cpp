// The engine benchmarks: rotation against a plain read, and the launcher's whole process against fortune's.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchConstants.h"
#include "ChildProcess.h"
#include "ProcessBench.h"
#include "RotationBench.h"
#include "ScanBench.h"
#include "Verdict.h"
#include "support/TempDir.h"

namespace {

void PrintRotation(const bench::RotationFigures& f, bool smallest) {
    const double ofFull = f.rotationMs / f.fullReadMs;
    const double ofPassed = f.rotationMs / f.passedReadMs;
    std::printf("Settings file: %u entries, %llu bytes; %d rotations with a different clock each\n", f.entries,
                static_cast<unsigned long long>(f.fileBytes), f.repetitions);
    std::printf("  one full read (%zu KiB chunks)      %8.3f ms\n", bench::kReadChunk / 1024, f.fullReadMs);
    std::printf("  one rotation (WriteNewSignatures)  %8.3f ms\n", f.rotationMs);
    std::printf("  read of the bytes it passed        %8.3f ms  (%.0f bytes on average)\n", f.passedReadMs,
                f.meanPassedBytes);
    std::printf("  rotation / one full read           %8.2f\n", ofFull);
    std::printf("  rotation / read of bytes passed    %8.2f   goal <= %.1f: %s\n", ofPassed, bench::kRotationGoal,
                bench::Verdict(ofPassed <= bench::kRotationGoal, smallest));
}

void PrintScan(const bench::ScanFigures& f) {
    const double mb = static_cast<double>(f.bytes) / 1e6;
    std::printf("The line-start scan alone over %.1f MB in memory, 64 KiB pieces, least of its runs\n", mb);
    std::printf("  vector scan                        %8.3f ms  %6.2f GB/s\n", f.scanMs, mb / f.scanMs);
    std::printf("  plain scan, byte by byte           %8.3f ms  %6.2f GB/s\n", f.plainMs, mb / f.plainMs);
    std::printf("  memchr loop over the line feeds    %8.3f ms  %6.2f GB/s\n", f.memchrMs, mb / f.memchrMs);
    std::printf("  memchr for a byte not there        %8.3f ms  %6.2f GB/s\n", f.absentMs, mb / f.absentMs);
    std::printf("  memcpy of the pieces               %8.3f ms  %6.2f GB/s\n", f.copyMs, mb / f.copyMs);
    std::printf("  scan / memchr loop                 %8.2f\n", f.scanMs / f.memchrMs);
    std::printf("  scan / memchr for a byte not there %8.2f\n", f.scanMs / f.absentMs);
    std::printf("  scan / memcpy                      %8.2f\n", f.scanMs / f.copyMs);
}

void PrintProcesses(const bench::ProcessFigures& f, bool smallest) {
    const double ratio = f.launcherMs / f.fortuneMs;
    std::printf("Whole process, mean of %d runs each\n", f.runs);
    std::printf("  launcher                           %8.3f ms\n", f.launcherMs);
    std::printf("  fortune                            %8.3f ms\n", f.fortuneMs);
    std::printf("  launcher / fortune                 %8.2f   goal <= %.1f: %s\n", ratio, bench::kLauncherGoal,
                bench::Verdict(ratio <= bench::kLauncherGoal, smallest));
}

}  // namespace

// "--smallest" runs each measurement at its smallest size, to see that it runs; an argument names another launcher
// to time in place of the one built beside the benchmarks.
int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        const bool smallest = !args.empty() && args.front() == "--smallest";
        if (smallest) args.erase(args.begin());
        if (args.size() > 1) {
            std::fprintf(stderr, "usage: orvo_bench [--smallest] [LAUNCHER]\n");
            return 2;
        }
        const bench::BenchSize& size = smallest ? bench::kSmallestSize : bench::kFullSize;
        // The launcher starts in a folder of its own, so a relative path is taken from here first.
        const std::string launcher = std::filesystem::absolute(args.empty() ? ORVO_BENCH_LAUNCHER : args[0]).string();
        std::printf("The engine alone (%s)\n", bench::MeasuredOn().c_str());
        PrintScan(bench::MeasureScan(size.rotationEntries, size.rotationRepetitions));
        testing_support::TempDir rotationFolder;
        PrintRotation(bench::MeasureRotation(rotationFolder.Path(), size), smallest);
        testing_support::TempDir launcherFolder;
        PrintProcesses(bench::MeasureProcesses(launcher, launcherFolder.Path(), size.processRuns), smallest);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvo_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
