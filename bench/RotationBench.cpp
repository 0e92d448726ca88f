// Times WriteNewSignatures through the engine's real line files and the platform's real file calls.
#include "RotationBench.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "BenchConstants.h"
#include "SettingsGenerator.h"
#include "engine/model/Messages.h"
#include "engine/model/Settings.h"
#include "engine/writing/SignatureWriter.h"
#include "platform/File.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t kMillisecondsPerDay = 86400000;
constexpr char kEndOfFile = '\x1a';

double Milliseconds(Clock::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

// Reads the first limit bytes of path in fixed chunks and looks at every one of them for a Ctrl-Z, the cheapest
// pass that touches them all; the count of bytes read comes back.
std::uint64_t ReadBytes(const std::string& path, std::uint64_t limit, char* chunk) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForReading(path, error);
    if (error != platform::kNoError) {
        throw std::runtime_error("cannot open " + path);
    }
    std::uint64_t total = 0;
    while (total < limit) {
        std::size_t got =
            file.Read(chunk, static_cast<std::size_t>(std::min<std::uint64_t>(kReadChunk, limit - total)));
        if (got == 0) {
            break;
        }
        if (std::memchr(chunk, kEndOfFile, got)) {
            throw std::runtime_error(path + " holds a Ctrl-Z");
        }
        total += got;
    }
    return total;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

RotationFigures MeasureRotation(const std::string& folder, const BenchSize& size) {
    const std::uint32_t entries = size.rotationEntries;
    const int repetitions = size.rotationRepetitions;
    const std::string settingsPath = engine::SettingsPath(folder);
    const std::string signaturePath = folder + "/" + std::string(kSignatureFileName);
    const GeneratedFile generated =
        WriteSettingsFile(settingsPath, {"SigFile=" + signaturePath, "Sigs=" + std::to_string(entries)}, entries);

    const engine::TSettings settings = engine::LoadSettings(settingsPath);
    if (settings.SigFile != signaturePath || settings.Sigs != static_cast<std::int32_t>(entries)) {
        throw std::runtime_error("the generated [Files] section does not read back");
    }
    std::uint32_t clockValue = 0;
    engine::WriterServices services{
        [&clockValue] { return clockValue; },
        [](const std::string& message) { throw std::runtime_error("the writer reported: " + message); },
        [] {},
    };
    engine::SignatureWriter writer(settings, settingsPath, services);
    auto chunk = std::make_unique<char[]>(kReadChunk);

    // Brings the file into the page cache and the code into the caches before anything is timed.
    ReadBytes(settingsPath, generated.size, chunk.get());
    writer.WriteNewSignatures();

    Clock::duration fullRead{}, rotation{}, passedRead{};
    double passedBytes = 0;
    for (int i = 0; i < repetitions; ++i) {
        clockValue = static_cast<std::uint32_t>(std::uint64_t{kMillisecondsPerDay} * i / repetitions + i);

        Clock::time_point start = Clock::now();
        std::uint64_t read = ReadBytes(settingsPath, generated.size, chunk.get());
        fullRead += Clock::now() - start;
        if (read != generated.size) {
            throw std::runtime_error("a full read came short");
        }

        start = Clock::now();
        writer.WriteNewSignatures();
        rotation += Clock::now() - start;

        std::uint32_t k = EntryNumberIn(Contents(signaturePath));
        if (k == 0 || k > entries) {
            throw std::runtime_error("the signature file holds no entry");
        }
        const std::uint64_t passed = generated.entryEnd[k - 1];
        start = Clock::now();
        read = ReadBytes(settingsPath, passed, chunk.get());
        passedRead += Clock::now() - start;
        if (read != passed) {
            throw std::runtime_error("a partial read came short");
        }
        passedBytes += static_cast<double>(passed);
    }

    RotationFigures figures;
    figures.entries = entries;
    figures.fileBytes = generated.size;
    figures.repetitions = repetitions;
    figures.fullReadMs = Milliseconds(fullRead) / repetitions;
    figures.rotationMs = Milliseconds(rotation) / repetitions;
    figures.passedReadMs = Milliseconds(passedRead) / repetitions;
    figures.meanPassedBytes = passedBytes / repetitions;
    return figures;
}

}  // namespace bench
