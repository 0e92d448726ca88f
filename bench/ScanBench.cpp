// Passes over one settings file's bytes held in memory, a reader's buffer at a time.
#include "ScanBench.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SettingsGenerator.h"
#include "engine/model/LineFile.h"
#include "support/TempDir.h"

namespace bench {
namespace {

constexpr std::size_t kPiece = 64 * 1024;  // the line reader's buffer

std::string GeneratedBytes(std::uint32_t entries) {
    testing_support::TempDir folder;
    WriteSettingsFile(folder.Path("Orvo.ini"), {"SigFile=sig.txt"}, entries);
    std::ifstream in(folder.Path("Orvo.ini"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The least time of repetitions of pass over every piece of bytes, in ms; what it finds is kept from the optimiser.
template <typename Pass>
double Least(const std::string& bytes, int repetitions, Pass pass) {
    double least = 1e300;
    volatile std::uint64_t sink = 0;
    for (int r = 0; r < repetitions; ++r) {
        const auto start = std::chrono::steady_clock::now();
        std::uint64_t found = 0;
        for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
            found += pass(bytes.data() + at, std::min(kPiece, bytes.size() - at));
        }
        const auto end = std::chrono::steady_clock::now();
        sink = sink + found;
        least = std::min(least, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return least;
}

}  // namespace

ScanFigures MeasureScan(std::uint32_t entries, int repetitions) {
    const std::string bytes = GeneratedBytes(entries);
    ScanFigures figures;
    figures.bytes = bytes.size();
    const char before[2] = {'\r', '\n'};
    const auto scan = [&before](engine::line_scan::Kind kind) {
        return [&before, kind](const char* data, std::size_t size) {
            return engine::line_scan::Scan(data, 0, size, before, platform::TextLineRules(), UINT64_MAX, kind)
                .commentStarts;
        };
    };
    figures.scanMs = Least(bytes, repetitions, scan(engine::line_scan::FastestKind()));
    figures.plainMs = Least(bytes, repetitions, scan(engine::line_scan::Kind::kPlain));
    figures.memchrMs = Least(bytes, repetitions, [](const char* data, std::size_t size) {
        std::uint64_t lines = 0;
        for (const char* at = data; (at = static_cast<const char*>(std::memchr(at, '\n', data + size - at)));) {
            ++at;
            ++lines;
        }
        return lines;
    });
    figures.absentMs = Least(bytes, repetitions, [](const char* data, std::size_t size) {
        return std::uint64_t{std::memchr(data, '\x1a', size) != nullptr};
    });
    std::vector<char> copy(kPiece);
    figures.copyMs = Least(bytes, repetitions, [&copy](const char* data, std::size_t size) {
        std::memcpy(copy.data(), data, size);
        return std::uint64_t{static_cast<unsigned char>(copy[size / 2])};
    });
    return figures;
}

}  // namespace bench
