// The size curve: whole-process time and peak memory of the launcher over settings files of 10 to 1,000,000
// entries, with and without Sigs, natively against fortune over the same entries and a plain read of the file,
// under Wine against a program that only calls ShellExecuteW. Paired runs; medians and quartiles.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchConstants.h"
#include "ChildProcess.h"
#include "CurveConstants.h"
#include "SettingsGenerator.h"
#include "Verdict.h"
#include "engine/model/Settings.h"
#include "support/TempDir.h"

namespace bench {
namespace {

// A run of a program that is to end with exit code 0.
Run RunToSuccess(const std::vector<std::string>& argv, const std::string& folder) {
    const Run run = RunOnce(argv, folder);
    if (run.status != 0) {
        throw std::runtime_error(argv.back() + " did not end with status 0");
    }
    return run;
}

// One program's runs at one size, and its runs paired with the launcher's.
struct Column {
    std::vector<std::string> argv;
    std::vector<double> ms;
    std::vector<double> launcherShare;  // the launcher's time over this program's, run by run
    long peakKiB = 0;
};

Column Program(std::vector<std::string> argv) {
    Column column;
    column.argv = std::move(argv);
    return column;
}

struct Row {
    std::uint32_t entries = 0;
    bool sigs = false;
    std::uint64_t bytes = 0;
    Column launcher;
    std::vector<Column> others;
};

// Paired runs: each run starts every program once, the first of them taking turns, so that a slow spell of the
// machine falls on all alike.
void Measure(Row& row, int runs) {
    std::vector<Column*> columns{&row.launcher};
    for (Column& other : row.others) columns.push_back(&other);
    for (Column* column : columns) RunToSuccess(column->argv, ".");  // warm caches, untimed
    for (int run = 0; run < runs; ++run) {
        std::vector<double> times(columns.size());
        for (std::size_t n = 0; n < columns.size(); ++n) {
            const std::size_t i = (n + static_cast<std::size_t>(run)) % columns.size();
            const Run once = RunToSuccess(columns[i]->argv, ".");
            times[i] = once.ms;
            columns[i]->ms.push_back(once.ms);
            columns[i]->peakKiB = std::max(columns[i]->peakKiB, once.peakKiB);
        }
        for (std::size_t i = 1; i < columns.size(); ++i) {
            columns[i]->launcherShare.push_back(times[0] / times[i]);
        }
    }
}

// fortune's own data file of the entries of the settings file: each entry a fortune, with its strfile index.
std::string WriteFortunes(const std::string& settingsPath, const std::string& folder) {
    std::ifstream in(settingsPath, std::ios::binary);
    const std::string fortunes = folder + "/entries";
    std::ofstream out(fortunes, std::ios::binary | std::ios::trunc);
    bool inBody = false, first = true;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inBody) {
            inBody = line == "[Body]";
        } else if (line == ";") {
            if (!first) out << "%\n";
            first = false;
        } else {
            out << line << '\n';
        }
    }
    out.close();
    RunToSuccess({"/usr/bin/strfile", "-s", fortunes}, folder);
    return fortunes;
}

std::string Format(const Spread& s) {
    char text[64];
    std::snprintf(text, sizeof text, "%9.2f (%.2f-%.2f)", s.median, s.low, s.high);
    return text;
}

void PrintRow(const Row& row) {
    std::printf("| %9u | %-3s | %8.1f | %s |", row.entries, row.sigs ? "set" : "-",
                static_cast<double>(row.bytes) / 1e6, Format(SpreadOf(row.launcher.ms)).c_str());
    for (const Column& other : row.others) {
        std::printf(" %s | %s |", Format(SpreadOf(other.ms)).c_str(), Format(SpreadOf(other.launcherShare)).c_str());
    }
    std::printf(" %ld", row.launcher.peakKiB);
    for (const Column& other : row.others) std::printf(" / %ld", other.peakKiB);
    std::printf(" |\n");
    std::fflush(stdout);
}

std::vector<std::string> Keys(const std::string& mailClient, std::uint32_t entries, bool sigs) {
    std::vector<std::string> keys{"MailClient=" + mailClient, "SigFile=" + std::string(kSignatureFileName)};
    if (sigs) keys.push_back("Sigs=" + std::to_string(entries));
    return keys;
}

// The sizes of one curve and the runs at each: every size, or the smallest alone with a few runs.
struct Plan {
    std::vector<std::uint32_t> entries;
    bool smallest = false;
    int runs = 0;
    int runsLarge = 0;

    int RunsAt(std::uint32_t size) const { return size >= kLargeEntries ? runsLarge : runs; }
};

Plan PlanFor(bool smallest) {
    if (smallest) {
        return {{kCurveEntries.front()}, true, kCurveRunsSmallest, kCurveRunsSmallest};
    }
    return {{kCurveEntries.begin(), kCurveEntries.end()}, false, kCurveRuns, kCurveRunsLarge};
}

int Native(const Plan& plan, const std::string& launcher) {
    std::printf("Native launcher against fortune over the same entries and a plain read (cat) of the file (%s).\n",
                MeasuredOn(launcher).c_str());
    std::printf("Times in ms: median (first-third quartile) of paired runs; ratio = launcher / other, run by run.\n");
    std::printf(
        "| entries | Sigs | file MB | launcher ms | fortune ms | launcher/fortune | read ms | launcher/read "
        "| peak KiB launcher / fortune / read |\n|---|---|---|---|---|---|---|---|---|\n");
    bool faster = true;
    long smallestPeak = 0, largestPeak = 0;
    for (std::uint32_t entries : plan.entries) {
        testing_support::TempDir folder;
        const std::string settings = engine::SettingsPath(folder.Path());
        std::string fortunes;
        for (bool sigs : {true, false}) {
            const std::uint64_t bytes = GenerateApart(settings, Keys(std::string(kMailClient), entries, sigs), entries);
            if (fortunes.empty()) fortunes = WriteFortunes(settings, folder.Path());
            Row row{entries,
                    sigs,
                    bytes,
                    Program({launcher}),
                    {Program({std::string(kFortune), fortunes}), Program({"/bin/cat", settings})}};
            const std::string here = folder.Path();
            if (chdir(here.c_str()) != 0) throw std::runtime_error("cannot enter " + here);
            Measure(row, plan.RunsAt(entries));
            PrintRow(row);
            if (entries <= kFasterThanFortuneUpTo) faster = faster && SpreadOf(row.others[0].launcherShare).median < 1;
            if (entries == plan.entries.front() && sigs) smallestPeak = row.launcher.peakKiB;
            largestPeak = std::max(largestPeak, row.launcher.peakKiB);
        }
        if (chdir("/") != 0) throw std::runtime_error("cannot leave the folder");
    }
    std::printf("Goal: faster than fortune at every size up to %u entries, with and without Sigs: %s\n",
                kFasterThanFortuneUpTo, Verdict(faster, plan.smallest));
    std::printf("Goal: peak memory flat in the file's size: %ld KiB at %u entries, at most %ld KiB at any size: %s\n",
                smallestPeak, plan.entries.front(), largestPeak,
                Verdict(largestPeak - smallestPeak <= kFlatMemoryKiB, plan.smallest));
    return 0;
}

// The mail client of every row, and the program the baseline starts, is one that ends at once: each run pays the
// shell's start of it and nothing else.
int Wine(const Plan& plan, const std::string& wine, const std::string& launcher, const std::string& baseline,
         const std::string& mailClient, const std::string& example) {
    std::printf("launcher.exe under Wine against a program that only calls ShellExecuteW (%s).\n",
                MeasuredOn(launcher).c_str());
    std::printf(
        "Times in ms: median (first-third quartile) of paired runs; ratio = launcher / baseline, run by run.\n");
    std::printf(
        "| entries | Sigs | file MB | launcher.exe ms | ShellExecuteW only ms | launcher/baseline "
        "| peak KiB launcher / baseline |\n|---|---|---|---|---|---|---|\n");
    long examplePeak = 0, largestPeak = 0;
    double slowest = 0;  // the largest median ratio up to the time goal's size
    {
        // The 12-entry example, with the mail client of the other rows.
        testing_support::TempDir folder;
        std::ifstream in(example, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string::size_type at = text.find("MailClient=");
        if (at == std::string::npos) throw std::runtime_error(example + " names no MailClient");
        text.replace(at, text.find_first_of("\r\n", at) - at, "MailClient=" + mailClient);
        folder.Write("Orvo.ini", text);
        Row row{12, true, text.size(), Program({wine, launcher}), {Program({wine, baseline, mailClient})}};
        const std::string here = folder.Path();
        if (chdir(here.c_str()) != 0) throw std::runtime_error("cannot enter " + here);
        Measure(row, plan.runs);
        std::printf("(the 12-entry example)\n");
        PrintRow(row);
        examplePeak = row.launcher.peakKiB;
        if (chdir("/") != 0) throw std::runtime_error("cannot leave the folder");
    }
    for (std::uint32_t entries : plan.entries) {
        testing_support::TempDir folder;
        const std::string settings = engine::SettingsPath(folder.Path());
        for (bool sigs : {true, false}) {
            const std::uint64_t bytes = GenerateApart(settings, Keys(mailClient, entries, sigs), entries);
            Row row{entries, sigs, bytes, Program({wine, launcher}), {Program({wine, baseline, mailClient})}};
            const std::string here = folder.Path();
            if (chdir(here.c_str()) != 0) throw std::runtime_error("cannot enter " + here);
            Measure(row, plan.RunsAt(entries));
            PrintRow(row);
            largestPeak = std::max(largestPeak, row.launcher.peakKiB);
            if (entries <= kWineTimeGoalUpTo) slowest = std::max(slowest, SpreadOf(row.others[0].launcherShare).median);
        }
        if (chdir("/") != 0) throw std::runtime_error("cannot leave the folder");
    }
    std::printf(
        "Goal: peak memory within %ld KiB of the 12-entry example's (%ld KiB) at every size: largest %ld KiB: %s\n",
        kFlatMemoryKiB, examplePeak, largestPeak, Verdict(largestPeak - examplePeak <= kFlatMemoryKiB, plan.smallest));
    std::printf("Goal: within %.1f times the baseline's time at every size up to %u entries: largest median %.2f: %s\n",
                kWineTimeGoal, kWineTimeGoalUpTo, slowest, Verdict(slowest <= kWineTimeGoal, plan.smallest));
    return 0;
}

}  // namespace
}  // namespace bench

// "--smallest" first measures the smallest size alone, with a few runs, only to see that the curve runs.
int main(int argc, char** argv) {
    return bench::Guarded("orvo_curve", [&] {
        const bench::Arguments arguments = bench::ReadArguments(argc, argv);
        const std::vector<std::string>& args = arguments.rest;
        const bench::Plan plan = bench::PlanFor(arguments.smallest);
        if (args.size() == 2 && args[0] == "native") {
            return bench::Native(plan, args[1]);
        }
        if (args.size() == 6 && args[0] == "wine") {
            return bench::Wine(plan, args[1], args[2], args[3], args[4], args[5]);
        }
        std::fprintf(stderr,
                     "usage: orvo_curve [--smallest] native LAUNCHER\n"
                     "       orvo_curve [--smallest] wine WINE LAUNCHER.EXE BASELINE.EXE MAILCLIENT.EXE EXAMPLE.INI\n");
        return 2;
    });
}
