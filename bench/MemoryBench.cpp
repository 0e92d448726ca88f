// Peak memory and time of the native launcher's paths that read the whole settings file (the check, the weighted
// draw) and of the text path beside them, over the example and generated files up to 100 MB; and of the newer
// targets' forms and the printed HTML over a drawn header or entry of up to 100 MB, and of the charset check over
// every letter of Unicode. Several launchers
// given are run in interleaved turns, each row's runs alike for all.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchConstants.h"
#include "ChildProcess.h"
#include "Verdict.h"
#include "support/TempDir.h"

namespace bench {
namespace {

// A path's peak may stand this far above its peak on the example at any size.
constexpr long kFlatKiB = 4096;
constexpr std::uint64_t kEmptyLinesBytes = 100'000'000;
constexpr int kRuns = 7;
constexpr int kRunsLarge = 3;
constexpr int kRunsSmallest = 2;

// kLongEntries: entries of 5 lines, each a finding of the check; kBadWeights: Draw=Weighted and entries whose
// weight is not understood, each a finding too.
// kLongHeader, kLongEntry: that many bytes of short lines in the header or in the one entry; kEveryLetter: every
// letter of Unicode once, 20 to an entry.
enum class Content {
    kExample,
    kEntries,
    kEmptyLines,
    kLongEntries,
    kBadWeights,
    kLongHeader,
    kLongEntry,
    kEveryLetter
};

struct Size {
    Content content;
    std::uint32_t entries = 0;         // of kEntries
    std::uint64_t emptyLineBytes = 0;  // of kEmptyLines, kLongHeader, kLongEntry
};

// Which files a path is measured on: those of many entries, those of one long drawn text, those of many letters.
enum class Sizes { kFile, kDrawnText, kLetters };

struct Path {
    const char* name;
    std::vector<std::string> keys;  // [Files] lines beside MailClient and SigFile
    std::vector<std::string> args;  // after the launcher
    Sizes sizes = Sizes::kFile;
};

std::string Describe(const Size& size) {
    if (size.content == Content::kExample) return "the example";
    if (size.content == Content::kEntries) return std::to_string(size.entries) + " entries";
    if (size.content == Content::kLongEntries) return std::to_string(size.entries) + " entries of 5 lines";
    if (size.content == Content::kBadWeights) {
        return std::to_string(size.entries) + " entries \"; weight=lots\", Draw=Weighted";
    }
    if (size.content == Content::kLongHeader) return std::to_string(size.emptyLineBytes / 1000000) + " MB header";
    if (size.content == Content::kLongEntry) return std::to_string(size.emptyLineBytes / 1000000) + " MB entry";
    if (size.content == Content::kEveryLetter) return "every letter once";
    return std::to_string(size.emptyLineBytes / 1000000) + " MB of empty lines";
}

// The example with its MailClient the quick one and the path's keys after its [Files] line.
std::string ExampleWith(const std::vector<std::string>& keys) {
    std::ifstream in(ORVO_BENCH_EXAMPLE, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string::size_type at = text.find("MailClient=");
    if (at == std::string::npos) throw std::runtime_error("the example names no MailClient");
    text.replace(at, text.find_first_of("\r\n", at) - at, "MailClient=" + std::string(kMailClient));
    std::string lines;
    for (const std::string& key : keys) lines += key + "\r\n";
    text.insert(text.find('\n', text.find("[Files]")) + 1, lines);
    return text;
}

std::uint64_t Write(const std::string& path, const Size& size, const std::vector<std::string>& keys) {
    std::vector<std::string> all{"MailClient=" + std::string(kMailClient),
                                 "SigFile=" + std::string(kSignatureFileName)};
    // An Outlook target names its folder in full.
    for (std::string key : keys) {
        if (const std::string::size_type at = key.find("{folder}"); at != std::string::npos) {
            key.replace(at, 8, std::filesystem::path(path).parent_path().string());
        }
        all.push_back(key);
    }
    if (size.content == Content::kEntries) return GenerateApart(path, all, size.entries);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (size.content == Content::kExample) {
        const std::string text = ExampleWith(keys);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    } else if (size.content == Content::kLongEntries || size.content == Content::kBadWeights) {
        const bool weights = size.content == Content::kBadWeights;
        std::string head = "[Files]\r\n";
        for (const std::string& key : all) head += key + "\r\n";
        head += std::string(weights ? "Draw=Weighted\r\n" : "") + "[Header]\r\n-- \r\nAnn Example\r\n;\r\n[Body]\r\n";
        out << head;
        const std::string entry = weights ? "; weight=lots\r\nOne line\r\n" : ";\r\n1\r\n2\r\n3\r\n4\r\n5\r\n";
        for (std::uint32_t n = 0; n < size.entries; ++n) out << entry;
        out << ";\r\n";
    } else if (size.content == Content::kLongHeader || size.content == Content::kLongEntry) {
        const bool entry = size.content == Content::kLongEntry;
        std::string head = "[Files]\r\n";
        for (const std::string& key : all) head += key + "\r\n";
        out << head << "[Header]\r\n-- \r\n" << (entry ? ";\r\n[Body]\r\n;\r\n" : "");
        const std::string line = "Ann Example <ann@example.org> http://example.org/ text & <b>\r\n";
        std::string block;
        while (block.size() < (1u << 20)) block += line;
        for (std::uint64_t written = 0; written < size.emptyLineBytes; written += block.size()) out << block;
        out << (entry ? ";\r\n" : ";\r\n[Body]\r\n;\r\nEntry one\r\n;\r\nEntry two\r\n;\r\n");
    } else if (size.content == Content::kEveryLetter) {
        std::string head = "[Files]\r\n";
        for (const std::string& key : all) head += key + "\r\n";
        out << head << "[Header]\r\n-- \r\n;\r\n[Body]\r\n";
        std::string entry;
        int inEntry = 0;
        for (char32_t letter = 0xA0; letter < 0x110000; ++letter) {
            if (letter >= 0xD800 && letter < 0xE000) continue;
            const auto byte = [](std::uint32_t bits) { return static_cast<char>(bits); };
            if (letter < 0x800) {
                entry += {byte(0xC0 | (letter >> 6)), byte(0x80 | (letter & 0x3F))};
            } else if (letter < 0x10000) {
                entry +=
                    {byte(0xE0 | (letter >> 12)), byte(0x80 | ((letter >> 6) & 0x3F)), byte(0x80 | (letter & 0x3F))};
            } else {
                entry += {byte(0xF0 | (letter >> 18)), byte(0x80 | ((letter >> 12) & 0x3F)),
                          byte(0x80 | ((letter >> 6) & 0x3F)), byte(0x80 | (letter & 0x3F))};
            }
            if (++inEntry == 20) {
                out << ";\r\n" << entry << "\r\n";
                entry.clear();
                inEntry = 0;
            }
        }
        out << ";\r\n" << entry << "\r\n;\r\n";
    } else {
        const std::string block(1 << 20, '\n');
        std::string crlf;
        for (std::size_t i = 0; i < block.size() / 2; ++i) crlf += "\r\n";
        for (std::uint64_t written = 0; written < size.emptyLineBytes; written += crlf.size()) {
            out.write(crlf.data(), static_cast<std::streamsize>(crlf.size()));
        }
    }
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
    return std::filesystem::file_size(path);
}

struct Figures {
    std::vector<double> ms;
    long peakKiB = 0;
};

// Every launcher once per run, the first taking turns; a run's peak is the highest of its runs.
std::vector<Figures> Measure(const std::vector<std::string>& launchers, const Path& path, const std::string& folder,
                             int runs) {
    std::vector<Figures> figures(launchers.size());
    const auto argv = [&path](const std::string& launcher) {
        std::vector<std::string> all{launcher};
        all.insert(all.end(), path.args.begin(), path.args.end());
        return all;
    };
    for (const std::string& launcher : launchers) RunOnce(argv(launcher), folder, folder);  // caches warm, untimed
    for (int run = 0; run < runs; ++run) {
        for (std::size_t n = 0; n < launchers.size(); ++n) {
            const std::size_t i = (n + static_cast<std::size_t>(run)) % launchers.size();
            const Run once = RunOnce(argv(launchers[i]), folder, folder);
            figures[i].ms.push_back(once.ms);
            figures[i].peakKiB = std::max(figures[i].peakKiB, once.peakKiB);
        }
    }
    return figures;
}

int Main(bool smallest, bool emptyLines, const std::vector<std::string>& launchers) {
    const std::vector<Path> paths{
        {"--check", {}, {"--check"}},
        {"Draw=Weighted --print", {"Draw=Weighted"}, {"--print"}},
        {"text path --print (no Draw)", {}, {"--print"}},
        {"Sig3File text write", {"Sig3File=s3.txt"}, {}, Sizes::kDrawnText},
        {"Sig3File HTML write", {"Sig3File=s3.html"}, {}, Sizes::kDrawnText},
        {"Sig3File Outlook write", {"Sig3File=outlook:{folder}/Orvo"}, {}, Sizes::kDrawnText},
        {"Sig3Charset=utf-16 write", {"Sig3File=s3.txt", "Sig3Charset=utf-16"}, {}, Sizes::kDrawnText},
        {"--print --html", {}, {"--print", "--html"}, Sizes::kDrawnText},
        {"--print --target 3 (Outlook)",
         {"Sig3File=outlook:{folder}/Orvo"},
         {"--print", "--target", "3"},
         Sizes::kDrawnText},
        {"--check, SigCharset=ansi", {"SigCharset=ansi"}, {"--check"}, Sizes::kLetters},
    };
    constexpr std::uint64_t kSmallText = 1'000'000;
    constexpr std::uint64_t kLargeText = 100'000'000;
    const std::vector<Size> drawnTexts{{Content::kExample},
                                       {Content::kLongHeader, 0, smallest ? kSmallText : kLargeText},
                                       {Content::kLongEntry, 0, kSmallText},
                                       {Content::kLongEntry, 0, smallest ? kSmallText : kLargeText}};
    const std::vector<Size> letters{{Content::kExample}, {Content::kEveryLetter}};
    const std::vector<Size> sizes = smallest ? std::vector<Size>{{Content::kExample},
                                                                 {Content::kEntries, 1000},
                                                                 {Content::kEmptyLines, 0, 1000000},
                                                                 {Content::kLongEntries, 1000},
                                                                 {Content::kBadWeights, 1000}}
                                             : std::vector<Size>{{Content::kExample},
                                                                 {Content::kEntries, 10000},
                                                                 {Content::kEntries, 100000},
                                                                 {Content::kEntries, 1000000},
                                                                 {Content::kEmptyLines, 0, kEmptyLinesBytes},
                                                                 {Content::kLongEntries, 300000},
                                                                 {Content::kBadWeights, 1000000}};
    std::vector<Size> measured = sizes;
    if (!emptyLines) {
        std::erase_if(measured, [](const Size& size) { return size.content == Content::kEmptyLines; });
    }
    std::printf("Peak memory and time of the native launcher by path and size (%s).\n", MeasuredOn().c_str());
    std::printf("Times in ms: median / least of interleaved runs; peak: the highest resident size of the runs.\n");
    for (std::size_t l = 0; l < launchers.size(); ++l) std::printf("launcher %zu: %s\n", l + 1, launchers[l].c_str());
    std::printf("| path | file | MB |");
    for (std::size_t l = 0; l < launchers.size(); ++l) std::printf(" ms (%zu) | peak KiB (%zu) |", l + 1, l + 1);
    std::printf("\n|---|---|---|");
    for (std::size_t l = 0; l < launchers.size(); ++l) std::printf("---|---|");
    std::printf("\n");
    for (const Path& path : paths) {
        std::vector<long> examplePeak(launchers.size(), 0), largest(launchers.size(), 0);
        const std::vector<Size>& sizesOfPath = path.sizes == Sizes::kDrawnText ? drawnTexts
                                               : path.sizes == Sizes::kLetters ? letters
                                                                               : measured;
        for (const Size& size : sizesOfPath) {
            testing_support::TempDir folder;
            const std::uint64_t bytes = Write(folder.Path("Orvo.ini"), size, path.keys);
            const bool large = bytes > 20'000'000;
            const std::vector<Figures> figures = Measure(launchers, path, folder.Path(),
                                                         smallest ? kRunsSmallest
                                                         : large  ? kRunsLarge
                                                                  : kRuns);
            std::printf("| %s | %s | %.1f |", path.name, Describe(size).c_str(), static_cast<double>(bytes) / 1e6);
            for (std::size_t l = 0; l < figures.size(); ++l) {
                const Spread spread = SpreadOf(figures[l].ms);
                std::printf(" %.2f / %.2f | %ld |", spread.median, spread.least, figures[l].peakKiB);
                if (size.content == Content::kExample) examplePeak[l] = figures[l].peakKiB;
                largest[l] = std::max(largest[l], figures[l].peakKiB);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
        for (std::size_t l = 0; l < launchers.size(); ++l) {
            const bool met = largest[l] - examplePeak[l] <= kFlatKiB;
            std::printf(
                "Goal (launcher %zu, %s): peak within %ld KiB of the example's %ld KiB at every size: largest "
                "%ld KiB: %s\n",
                l + 1, path.name, kFlatKiB, examplePeak[l], largest[l], Verdict(met, smallest));
        }
    }
    return 0;
}

}  // namespace
}  // namespace bench

// "--smallest": small files alone, to see that it runs. "--without-empty-lines": no file of empty lines (an older
// launcher's check needs 9.4 GB for it). LAUNCHER...: the launchers to compare (the one built beside the
// benchmarks when none is named).
int main(int argc, char** argv) {
    return bench::Guarded("orvo_memory", [&] {
        bench::Arguments arguments = bench::ReadArguments(argc, argv);
        std::vector<std::string>& rest = arguments.rest;
        const bool emptyLines = rest.empty() || rest.front() != "--without-empty-lines";
        if (!emptyLines) rest.erase(rest.begin());
        return bench::Main(arguments.smallest, emptyLines, bench::LaunchersOr(rest, ORVO_BENCH_LAUNCHER));
    });
}
