// Generated settings files: deterministic text, so that every run of the benchmarks reads the same bytes.
#include "SettingsGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string_view>

namespace bench {
namespace {

constexpr std::string_view kEntryStart = "Entry ";
constexpr std::size_t kMaxLineLength = 80;
constexpr int kMaxEntryLines = 4;
constexpr std::uint32_t kSeed = 1995;
constexpr std::string_view kWordCharacters = "abcdefghijklmnopqrstuvwxyz";

void AddLine(std::string& text, std::string_view line) {
    text.append(line);
    text.append("\r\n");
}

// Words of lower-case letters and blanks, so that no line can pass for a comment or section line.
std::string Filler(std::minstd_rand& random, std::string start, std::size_t length) {
    std::uniform_int_distribution<std::size_t> letter(0, kWordCharacters.size() - 1);
    std::uniform_int_distribution<int> wordEnd(0, 6);
    while (start.size() < length) {
        start.push_back(wordEnd(random) == 0 ? ' ' : kWordCharacters[letter(random)]);
    }
    return start;
}

}  // namespace

GeneratedFile WriteSettingsFile(const std::string& path, const std::vector<std::string>& keyLines,
                                std::uint32_t entries) {
    std::minstd_rand random(kSeed);
    std::uniform_int_distribution<int> lineCount(1, kMaxEntryLines);
    std::uniform_int_distribution<std::size_t> lineLength(1, kMaxLineLength);

    std::string file;
    AddLine(file, "[Files]");
    for (const std::string& keyLine : keyLines) {
        AddLine(file, keyLine);
    }
    AddLine(file, "[Header]");
    AddLine(file, "-- ");
    AddLine(file, "Jane Doe, Orvo Software");
    AddLine(file, "jane.doe@orvo95.example");
    AddLine(file, ";");
    AddLine(file, "");
    AddLine(file, "[Body]");
    AddLine(file, ";");

    GeneratedFile generated;
    generated.entryEnd.reserve(entries);
    for (std::uint32_t k = 1; k <= entries; ++k) {
        std::string first = std::string(kEntryStart) + std::to_string(k) + ":";
        AddLine(file, Filler(random, first, std::max(first.size(), lineLength(random))));
        for (int more = lineCount(random) - 1; more > 0; --more) {
            AddLine(file, Filler(random, "", lineLength(random)));
        }
        AddLine(file, ";");
        generated.entryEnd.push_back(file.size());
    }
    generated.size = file.size();

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
    return generated;
}

std::uint32_t EntryNumberIn(const std::string& signature) {
    // Lines written end in a line feed on every platform.
    std::string::size_type at = signature.find(std::string("\n") + std::string(kEntryStart));
    if (at == std::string::npos) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::strtoul(signature.c_str() + at + 1 + kEntryStart.size(), nullptr, 10));
}

}  // namespace bench
