// A write of nine targets against a write of one, through the engine's real files: the extra targets share the
// one walk over the settings file instead of passing the whole file once each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "SettingsGenerator.h"
#include "engine/Settings.h"
#include "engine/SignatureWriter.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGoal = 2.0;
constexpr std::uint32_t kSizes[] = {10, 1000, 100000};

// The key lines of a write to count targets in folder ("@": the bench's own): SigFile, then Sig2File and Sig3File
// on, all text files; with mixedKinds, target 8 is an HTML file and target 9 an Outlook set instead.
std::vector<std::string> TargetKeys(const std::string& folder, int count, bool mixedKinds) {
    std::vector<std::string> keys{"SigFile=" + folder + "/t1.txt"};
    for (int n = 2; n <= count; ++n) {
        std::string value = folder + "/t" + std::to_string(n) + ".txt";
        if (mixedKinds && n == 8) {
            value = folder + "/t8.htm";
        } else if (mixedKinds && n == 9) {
            value = "outlook:" + folder + "/Outlook";
        }
        keys.push_back("Sig" + std::to_string(n) + "File=" + value);
    }
    return keys;
}

// The median milliseconds of one WriteNewSignatures over the settings of keys and entries.
double MedianWrite(const std::vector<std::string>& keys, std::uint32_t entries) {
    testing_support::TempDir folder;
    const std::string settingsPath = engine::SettingsPath(folder.Path());
    // The keys name files of the folder the settings file is written into.
    std::vector<std::string> here;
    for (const std::string& key : keys) {
        std::string line = key;
        const std::string::size_type marker = line.find("@");
        if (marker != std::string::npos) {
            line.replace(marker, 1, folder.Path());
        }
        here.push_back(line);
    }
    bench::WriteSettingsFile(settingsPath, here, entries);
    const engine::TSettings settings = engine::LoadSettings(settingsPath);
    std::uint32_t clockValue = 0;
    engine::WriterServices services{
        [&clockValue] { return clockValue; },
        [](const std::string& message) { throw std::runtime_error("the writer reported: " + message); },
        [] {},
    };
    engine::SignatureWriter writer(settings, settingsPath, services);
    writer.WriteNewSignatures();  // the file into the page cache, the code into the caches
    const int repetitions = entries >= 100000 ? 30 : 300;
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        clockValue = static_cast<std::uint32_t>(i) * 7919u;
        const Clock::time_point start = Clock::now();
        writer.WriteNewSignatures();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

std::vector<std::string> InFolder(int count, bool mixedKinds) { return TargetKeys("@", count, mixedKinds); }

}  // namespace

int main() {
    try {
        std::printf("One write: WriteNewSignatures, median of repeated writes, every entry counted (no Sigs key)\n");
        std::printf("%10s %12s %12s %8s %14s %8s\n", "entries", "1 target ms", "9 targets ms", "9 / 1", "9 mixed ms",
                    "mixed/1");
        bool met = true;
        for (const std::uint32_t entries : kSizes) {
            const double one = MedianWrite(InFolder(1, false), entries);
            const double nine = MedianWrite(InFolder(9, false), entries);
            const double mixed = MedianWrite(InFolder(9, true), entries);
            std::printf("%10u %12.3f %12.3f %8.2f %14.3f %8.2f\n", entries, one, nine, nine / one, mixed, mixed / one);
            met = met && nine / one <= kGoal;
        }
        std::printf("nine text targets within %.0fx of one at every size: %s\n", kGoal, met ? "met" : "MISSED");
        std::printf("(mixed: targets 8 and 9 an HTML file and an Outlook set of three files)\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvo_targets_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
