// A settings file of 100 MB through the paths that read all of it: the check and the weighted draw finish, with
// the answers a small file gives, in an address space far smaller than the file (the time and the memory they
// take are the benchmarks'; here only a generous bound, so that a run cannot hang).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

constexpr std::uint64_t kFileBytes = 100'000'000;
constexpr auto kTimeBound = std::chrono::seconds(120);
// Ten times what the paths need at any size, and far below what a list of the file's lines or entries takes.
constexpr rlim_t kAddressSpace = 512u << 20;
// The address sanitizer reserves terabytes of address space for its shadow: there the bound is time alone.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

struct Finished {
    bool inTime = false;
    int exitCode = -1;
    std::string output;
};

// The launcher in dir with arguments, its standard output kept, its HOME the folder, within the bounds.
Finished RunBounded(const TempDir& dir, const std::vector<std::string>& arguments) {
    const std::string outputPath = dir.Path("output.txt");
    const pid_t child = fork();
    if (child == 0) {
        const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const rlimit limit{kAddressSpace, kAddressSpace};
        if (output < 0 || dup2(output, STDOUT_FILENO) < 0 || chdir(dir.Path().c_str()) != 0 ||
            setenv("HOME", dir.Path().c_str(), 1) != 0 || (!kSanitized && setrlimit(RLIMIT_AS, &limit) != 0)) {
            _exit(127);
        }
        std::vector<char*> argv{const_cast<char*>(ORVO_LAUNCHER)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Finished finished;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kTimeBound;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return finished;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    finished.inTime = true;
    finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(outputPath, std::ios::binary);
    finished.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return finished;
}

// Short entries, many to the megabyte, each with attributes: the file's size in entries, not in their text.
void WriteManyEntries(const TempDir& dir) {
    std::ofstream out(dir.Path("Orvo.ini"), std::ios::binary);
    out << "[Files]\r\nMailClient=/bin/true\r\nSigFile=sig.txt\r\nDraw=Weighted\r\n"
           "[Header]\r\n-- \r\nAnn Example\r\n;\r\n[Body]\r\n";
    std::string block;
    std::uint64_t written = 0;
    for (std::uint64_t k = 1; written < kFileBytes; ++k) {
        block += "; weight=" + std::to_string(1 + k % 3) + "\r\nE" + std::to_string(k) + "\r\n";
        if (block.size() > (1u << 20)) {
            out << block;
            written += block.size();
            block.clear();
        }
    }
    out << block << ";\r\n";
}

TEST(LargeSettingsFile, TheCheckAndTheWeightedDrawFinishOnAHundredMegabytesOfEntries) {
    TempDir dir;
    WriteManyEntries(dir);
    const Finished check = RunBounded(dir, {"--check"});
    ASSERT_TRUE(check.inTime);
    EXPECT_NE(check.output.find("Orvo.ini: nothing to report"), std::string::npos) << check.output.substr(0, 400);
    const Finished print = RunBounded(dir, {"--print"});
    ASSERT_TRUE(print.inTime);
    EXPECT_EQ(print.exitCode, 0);
    EXPECT_EQ(print.output.substr(0, 16), "-- \nAnn Example\n");
    EXPECT_EQ(print.output.substr(16, 1), "E") << print.output;
}

TEST(LargeSettingsFile, TheCheckFinishesOnAHundredMegabytesOfEmptyLines) {
    TempDir dir;
    {
        std::ofstream out(dir.Path("Orvo.ini"), std::ios::binary);
        std::string block;
        for (int i = 0; i < (1 << 19); ++i) block += "\r\n";
        for (std::uint64_t written = 0; written < kFileBytes; written += block.size()) out << block;
    }
    const Finished check = RunBounded(dir, {"--check"});
    ASSERT_TRUE(check.inTime);
    EXPECT_NE(check.output.find("Orvo.ini: no [Header] section line"), std::string::npos)
        << check.output.substr(0, 400);
}

// Every letter Unicode has, each once, for a charset that holds few of them: the check looks each up once.
TEST(LargeSettingsFile, TheCheckFinishesOnEveryLetterForACharsetThatLosesThem) {
    TempDir dir;
    {
        std::ofstream out(dir.Path("Orvo.ini"), std::ios::binary);
        out << "[Files]\r\nMailClient=/bin/true\r\nSigFile=sig.txt\r\nSigCharset=ansi\r\n[Header]\r\n-- \r\n;\r\n"
               "[Body]\r\n;\r\n";
        std::string line;
        for (char32_t letter = 0x80; letter <= 0x10FFFF; ++letter) {
            if (letter >= 0xD800 && letter <= 0xDFFF) continue;
            if (letter < 0x800) {
                line += static_cast<char>(0xC0 | (letter >> 6));
            } else if (letter < 0x10000) {
                line += static_cast<char>(0xE0 | (letter >> 12));
                line += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
            } else {
                line += static_cast<char>(0xF0 | (letter >> 18));
                line += static_cast<char>(0x80 | ((letter >> 12) & 0x3F));
                line += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
            }
            line += static_cast<char>(0x80 | (letter & 0x3F));
            if (line.size() >= 60) {
                out << line << "\r\n";
                line.clear();
            }
        }
        out << line << "\r\n;\r\n";
    }
    const Finished check = RunBounded(dir, {"--check"});
    ASSERT_TRUE(check.inTime);
    const std::string::size_type loses = check.output.find("SigCharset=ansi cannot hold these letters");
    ASSERT_NE(loses, std::string::npos) << check.output.substr(0, 400);
    EXPECT_NE(check.output.find(" more\n", loses), std::string::npos) << check.output.substr(loses, 2000);
}

// 100 MB of drawn text, all in the header or all in the one entry, through every form of the newer targets and
// the printed HTML: each finishes within the address-space bound, with the whole signature.
struct DrawnTextCase {
    const char* name;
    bool inEntry;
    std::vector<std::string> arguments;
    const char* ending;  // of the printed signature; none: the targets are written
};

class LongDrawnText : public testing::TestWithParam<DrawnTextCase> {};

TEST_P(LongDrawnText, FinishesOnEveryPathWithTheWholeSignature) {
    TempDir dir;
    const std::string line = "Ann Example <ann@example.org> http://example.org/ text & <b> \xC3\xA4\r\n";
    const std::uint64_t lines = kFileBytes / line.size();
    {
        std::ofstream out(dir.Path("Orvo.ini"), std::ios::binary);
        out << "[Files]\r\nMailClient=/bin/true\r\nSigFile=sig1.txt\r\nSig3File=sig3.htm\r\n"
               "Sig4File=outlook:"
            << dir.Path()
            << "/Mine\r\nSig5File=sig5.txt\r\nSig5Charset=utf-16\r\n"
               "[Header]\r\n-- \r\n";
        std::string block;
        for (std::uint64_t i = 0; i < 1024; ++i) block += line;
        if (GetParam().inEntry) out << ";\r\n[Body]\r\n;\r\n";
        for (std::uint64_t i = 0; i < lines / 1024; ++i) out << block;
        out << (GetParam().inEntry ? ";\r\n" : ";\r\n[Body]\r\n;\r\nEntry\r\n;\r\n");
    }
    const Finished run = RunBounded(dir, GetParam().arguments);
    ASSERT_TRUE(run.inTime);
    EXPECT_EQ(run.exitCode, 0);
    const std::uint64_t whole = 4 + (line.size() - 1) * (lines / 1024 * 1024) + (GetParam().inEntry ? 0 : 6);
    if (GetParam().ending) {
        EXPECT_GT(run.output.size(), whole);
        EXPECT_TRUE(run.output.ends_with(GetParam().ending)) << run.output.substr(run.output.size() - 200);
        return;
    }
    EXPECT_EQ(std::filesystem::file_size(dir.Path("sig1.txt")), whole);
    // Each line's a-umlaut is two bytes in UTF-8, one letter in UTF-16 and in the ANSI code page.
    const std::uint64_t letters = whole - lines / 1024 * 1024;
    EXPECT_EQ(std::filesystem::file_size(dir.Path("sig5.txt")), 2 * letters + 2);
    EXPECT_EQ(std::filesystem::file_size(dir.Path("Mine.txt")), letters);
    for (const char* file : {"sig3.htm", "Mine.htm", "Mine.rtf"}) {
        std::ifstream in(dir.Path(file), std::ios::binary | std::ios::ate);
        EXPECT_GT(static_cast<std::uint64_t>(in.tellg()), whole) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LongDrawnText,
    testing::Values(DrawnTextCase{"HeaderWritten", false, {}, nullptr},
                    DrawnTextCase{"EntryWritten", true, {}, nullptr},
                    DrawnTextCase{"HeaderPrintedAsHtml", false, {"--print", "--html"}, "</html>\r\n"},
                    DrawnTextCase{"EntryPrintedAsHtml", true, {"--print", "--html"}, "</html>\r\n"},
                    DrawnTextCase{"EntryPrintedForOutlook", true, {"--print", "--target", "4"}, "</html>\r\n"}),
    [](const testing::TestParamInfo<DrawnTextCase>& info) { return std::string(info.param.name); });

}  // namespace
