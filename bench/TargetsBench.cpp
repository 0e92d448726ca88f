// Nine targets against one, as whole launcher processes, beside the floor that nine file replacements set; and the
// newer targets' cost on a settings file that is nearly all header text, against the text path's.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchConstants.h"
#include "ChildProcess.h"
#include "SettingsGenerator.h"
#include "Verdict.h"
#include "engine/model/Settings.h"
#include "support/TempDir.h"
#include "support/posix/ProcessStart.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Goal {
    std::uint32_t entries;
    double most;  // nine targets may cost this many times one
};
constexpr Goal kGoals[] = {{10, 1.5}, {1000, 1.5}, {100000, 2.0}};
constexpr std::size_t kLargeHeaderBytes = 100 * 1024 * 1024;
constexpr std::size_t kSmallestHeaderBytes = 1024 * 1024;

// The key lines of count targets in folder: SigFile, then Sig2File and Sig3File on, all text files; with
// mixedKinds, target 8 is an HTML file and target 9 an Outlook set instead.
std::vector<std::string> TargetKeys(const std::string& folder, int count, bool mixedKinds) {
    std::vector<std::string> keys{"MailClient=" + std::string(bench::kMailClient), "SigFile=" + folder + "/t1.txt"};
    for (int n = 2; n <= count; ++n) {
        std::string value = folder + "/t" + std::to_string(n) + ".txt";
        if (mixedKinds && n == 8) {
            value = folder + "/t8.htm";
        } else if (mixedKinds && n == 9) {
            value = "outlook:" + folder + "/Outlook";
        }
        keys.push_back((n == 2 ? std::string("Sig2File=") : "Sig" + std::to_string(n) + "File=") + value);
    }
    return keys;
}

struct Run {
    double ms = 0;
    long peakKb = 0;
};

// The launcher measured: the build's own, or the one the command line names (another build, to compare).
std::string launcher = ORVO_BENCH_LAUNCHER;

// One launcher in folder, from its start to its end, and its peak memory; it must end with status 0.
Run RunLauncher(const std::string& folder) {
    using testing_support::ChildOutput;
    const Clock::time_point start = Clock::now();
    const pid_t child =
        testing_support::StartChild(launcher, folder, {}, {ChildOutput::kNullDevice, ChildOutput::kNullDevice});
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("lost the launcher");
        }
    }
    const Clock::time_point end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the launcher in " + folder + " did not end with status 0");
    }
    // The launcher leaves its mail client to us as the subreaper; collecting it keeps the next run undisturbed.
    while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The bare cost of count file replacements in folder, the floor under a write of count targets: each a new file
// beside an existing one, written, closed and renamed over it. Median milliseconds.
double BareReplacements(const std::string& folder, int count, int runs) {
    const std::string text = "-- \nAnn Example\nEntry 5: a line of an entry\n";
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point start = Clock::now();
        for (int n = 1; n <= count; ++n) {
            const std::string target = folder + "/bare" + std::to_string(n) + ".txt";
            const std::string beside = target + ".new";
            const int fd = open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || close(fd) != 0 ||
                rename(beside.c_str(), target.c_str()) != 0) {
                throw std::runtime_error("a bare replacement failed: " + std::string(std::strerror(errno)));
            }
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return Median(times);
}

// Whole launcher processes over settings of one, nine text and nine mixed targets, taken in turns, and the floor.
bool NineAgainstOne(bool smallest) {
    const int runs = smallest ? 3 : 200;
    std::printf("\nNine targets against one: whole launcher processes, medians of %d runs taken in turns\n", runs);
    std::printf("(floor: one target's process plus the bare cost of eight more file replacements)\n");
    std::printf("%8s %9s %9s %7s %9s %7s %9s %8s %6s %7s\n", "entries", "1 ms", "9 ms", "9 / 1", "mixed ms", "mix/1",
                "floor ms", "floor/1", "goal", "9/floor");
    bool met = true;
    for (const Goal& goal : kGoals) {
        if (smallest && goal.entries > 10) {
            break;
        }
        testing_support::TempDir one, nine, mixed, bare;
        const testing_support::TempDir* folders[] = {&one, &nine, &mixed};
        for (int i = 0; i < 3; ++i) {
            bench::WriteSettingsFile(engine::SettingsPath(folders[i]->Path()),
                                     TargetKeys(folders[i]->Path(), i == 0 ? 1 : 9, i == 2), goal.entries);
            RunLauncher(folders[i]->Path());  // the file into the page cache, the targets made
        }
        std::vector<double> times[3];
        for (int run = 0; run < runs; ++run) {
            for (int i = 0; i < 3; ++i) {
                times[i].push_back(RunLauncher(folders[i]->Path()).ms);
            }
        }
        BareReplacements(bare.Path(), 9, 1);
        const double extra = BareReplacements(bare.Path(), 9, runs) - BareReplacements(bare.Path(), 1, runs);
        const double oneMs = Median(times[0]), nineMs = Median(times[1]), mixedMs = Median(times[2]);
        const double floorMs = oneMs + extra;
        std::printf("%8u %9.3f %9.3f %7.2f %9.3f %7.2f %9.3f %8.2f %6.1f %7.2f\n", goal.entries, oneMs, nineMs,
                    nineMs / oneMs, mixedMs, mixedMs / oneMs, floorMs, floorMs / oneMs, goal.most, nineMs / floorMs);
        met = met && nineMs / oneMs <= goal.most;
    }
    return met;
}

// A settings file of about bytes of header text and three entries, with keys.
void WriteLargeHeader(const std::string& path, const std::vector<std::string>& keys, std::size_t bytes) {
    const std::string line = "Header line of a long header, long enough to take a while to write out\r\n";
    std::ofstream out(path, std::ios::binary);
    out << "[Files]\r\n";
    for (const std::string& key : keys) {
        out << key << "\r\n";
    }
    out << "Sigs=3\r\n[Header]\r\n";
    for (std::size_t written = 0; written < bytes; written += line.size()) {
        out << line;
    }
    out << ";\r\n[Body]\r\n;\r\nOne\r\n;\r\nTwo\r\n;\r\nThree\r\n;\r\n";
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

// The launcher on a settings file that is nearly all header text of bytes: the text path (SigFile and Sig2File),
// the newer targets' path with text targets (SigFile, Sig3File, Sig4File), with an HTML file, an Outlook set, and
// both.
void LargeHeader(std::size_t bytes, int runs) {
    std::printf("A header of %zu MB: the launcher's whole process, the best of %d runs, and its peak memory\n",
                bytes >> 20, runs);
    std::printf("%-44s %9s %10s %9s\n", "targets", "s", "peak MB", "written");
    struct Row {
        const char* name;
        std::vector<std::string> keys;  // "@": the folder
    };
    const Row rows[] = {
        {"SigFile, Sig2File (the text path)", {"SigFile=@/t1.txt", "Sig2File=@/t2.txt"}},
        {"SigFile, Sig3File, Sig4File: text", {"SigFile=@/t1.txt", "Sig3File=@/t3.txt", "Sig4File=@/t4.txt"}},
        {"SigFile, Sig3File HTML", {"SigFile=@/t1.txt", "Sig3File=@/t3.htm"}},
        {"SigFile, Sig4File Outlook set", {"SigFile=@/t1.txt", "Sig4File=outlook:@/Outlook"}},
        {"SigFile, Sig3File HTML, Sig4File Outlook set",
         {"SigFile=@/t1.txt", "Sig3File=@/t3.htm", "Sig4File=outlook:@/Outlook"}},
    };
    for (const Row& row : rows) {
        testing_support::TempDir folder;
        std::vector<std::string> keys{"MailClient=" + std::string(bench::kMailClient)};
        for (std::string key : row.keys) {
            key.replace(key.find('@'), 1, folder.Path());
            keys.push_back(key);
        }
        WriteLargeHeader(engine::SettingsPath(folder.Path()), keys, bytes);
        Run best{1e300, 0};
        for (int run = 0; run < runs; ++run) {
            const Run one = RunLauncher(folder.Path());
            best = {std::min(best.ms, one.ms), std::max(best.peakKb, one.peakKb)};
        }
        // What the targets' files hold together, against which the time is better judged than against the text
        // path's two files.
        std::uintmax_t written = 0;
        for (const std::filesystem::directory_entry& file :
             std::filesystem::recursive_directory_iterator(folder.Path())) {
            if (file.is_regular_file() && file.path().filename() != "Orvo.ini") {
                written += file.file_size();
            }
        }
        std::printf("%-44s %9.2f %10.1f %6.0f MB\n", row.name, best.ms / 1000, best.peakKb / 1024.0,
                    static_cast<double>(written) / (1 << 20));
    }
}

}  // namespace

// orvo_targets_bench [--smallest] [LAUNCHER]
int main(int argc, char** argv) {
    const bool smallest = argc > 1 && std::string(argv[1]) == "--smallest";
    if (argc > (smallest ? 2 : 1)) {
        launcher = argv[argc - 1];
    }
    try {
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
            throw std::runtime_error("cannot collect the launcher's mail clients");
        }
        std::printf("Nine targets and a large header (%s)\n", bench::MeasuredOn().c_str());
        // First, while this process is small: a forked child starts with its size, which is part of its peak.
        for (const std::size_t bytes : {kSmallestHeaderBytes, kLargeHeaderBytes}) {
            if (!smallest || bytes == kSmallestHeaderBytes) {
                LargeHeader(bytes, smallest ? 1 : 3);
            }
        }
        const bool met = NineAgainstOne(smallest);
        std::printf("nine text targets within the goal of one at every size: %s\n", bench::Verdict(met, smallest));
        std::printf("(mixed: targets 8 and 9 an HTML file and an Outlook set of three files)\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvo_targets_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
