// The benchmarks' runs of whole programs: time and peak memory of one run, and settings files made apart.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Run {
    double ms = 0;
    long peakKiB = 0;
    int status = 0;  // the exit code
};

// Runs argv in folder, output discarded, and waits for it: its time from start to exit and its peak resident size.
// A forked child, not a spawned one: a child that shares the parent's memory until it starts the program (as
// posix_spawn's does) is charged with the parent's peak. With home, HOME is that folder (the mail clients'
// settings the launcher's check reads are then none). Fails unless the program ends by itself.
Run RunOnce(const std::vector<std::string>& argv, const std::string& folder, const std::string& home = "");

// The settings file made in a child process, so that this one never holds a large file's text: its own size is
// part of every measured program's peak (a forked child starts with it). The file's size.
std::uint64_t GenerateApart(const std::string& path, const std::vector<std::string>& keys, std::uint32_t entries);

struct Spread {
    double median = 0;
    double low = 0;  // first and third quartile
    double high = 0;
    double least = 0;
};

Spread SpreadOf(std::vector<double> values);

// The arguments after a benchmark's name, a leading "--smallest" taken off into smallest.
struct Arguments {
    bool smallest = false;
    std::vector<std::string> rest;
};
Arguments ReadArguments(int argc, char** argv);

// The launchers named, each as an absolute path; the one built beside the benchmarks where none is.
std::vector<std::string> LaunchersOr(std::vector<std::string> named, const std::string& built);

// Runs main; what it throws is printed under the benchmark's name, with exit code 1.
int Guarded(const char* name, const std::function<int()>& main);

// The commit and the date of the tree measured, for the line above each table.
std::string MeasuredOn();
// The same for a program named on the command line, which may come from any tree: its path, the date, and the
// commit of the tree here only as that.
std::string MeasuredOn(const std::string& program);

}  // namespace bench
