// Fuzzes the signature writer over arbitrary settings files: what reaches a target is always a sound signature.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "LineModel.h"
#include "engine/Settings.h"
#include "engine/SignatureWriter.h"

namespace {

using fuzzing::Require;

constexpr std::size_t kCopyLine = 81;
constexpr std::uint32_t kMillisecondsPerDay = 86400000;

// The clock comes from the file, so that every input draws an entry of its own, and the same one on every run.
std::uint32_t ClockFor(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash % kMillisecondsPerDay;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file = fuzzing::AsText(data, size);
    const testing_support::TempDir& folder = fuzzing::Folder();
    folder.Write("Orvo.ini", std::string(file));
    for (const char* stale : {"sig.txt", "sig2.txt", "Orvo.tmp"}) {
        std::remove(folder.Path(stale).c_str());
    }

    // Sigs and Rev as the file sets them; the targets are always the two files of the folder.
    engine::TSettings settings = engine::LoadSettings(folder.Path("Orvo.ini"));
    settings.SigFile = folder.Path("sig.txt");
    settings.Sig2File = folder.Path("sig2.txt");
    std::vector<std::string> warnings;
    int endRequests = 0;
    const std::uint32_t clock = ClockFor(file);
    engine::SignatureWriter writer(
        settings, folder.Path("Orvo.ini"),
        {[clock] { return clock; }, [&warnings](const std::string& message) { warnings.push_back(message); },
         [&endRequests] { ++endRequests; }});
    {
        // "Orvo.tmp" goes to the working folder.
        testing_support::ScopedWorkingDirectory inFolder(folder.Path());
        writer.WriteNewSignatures();
    }
    Require(warnings.empty() && endRequests == 0, "a rotation in a writable folder reports nothing");

    const std::string primary = folder.Read("sig.txt");
    Require(primary == folder.Read("sig2.txt"), "two passes on one clock value write the same signature");
    std::vector<std::string> written;
    Require(fuzzing::SplitWrittenLines(primary, written, platform::TextLineRules()),
            "every line written ends in the platform's line end");

    const std::vector<std::string> lines = fuzzing::ModelLines(file, platform::TextLineRules());
    std::set<std::string_view> copyLines;
    for (const std::string& line : lines) {
        copyLines.insert(std::string_view(line).substr(0, kCopyLine));
    }
    Require(written.size() <= lines.size(), "a signature has no more lines than the settings file");
    for (const std::string& line : written) {
        Require(line.size() <= kCopyLine, "no line of a signature is longer than 81 characters");
        Require(copyLines.count(line) == 1, "every line of a signature is a line of the settings file, cut to 81");
    }
    return 0;
}
