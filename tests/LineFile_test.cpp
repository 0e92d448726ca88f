// The line rules: line ends, Ctrl-Z, fixed-length keep, reads at the end, lines written with CR LF.
#include "engine/LineFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

using engine::LineReader;
using engine::LineWriter;
using testing_support::TempDir;

LineReader Open(const TempDir& dir, const std::string& name) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForReading(dir.Path(name), error);
    EXPECT_EQ(error, platform::kNoError);
    return LineReader(std::move(file));
}

std::vector<std::string> AllLines(const std::string& bytes, std::size_t keep) {
    TempDir dir;
    dir.Write("in.txt", bytes);
    LineReader reader = Open(dir, "in.txt");
    std::vector<std::string> lines;
    while (!reader.AtEnd()) {
        lines.push_back(reader.ReadLine(keep));
    }
    return lines;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::size_t keep;
    std::vector<std::string> lines;
};

class LineReading : public testing::TestWithParam<ReadCase> {};

TEST_P(LineReading, SplitsAsTheLineRulesSay) { EXPECT_EQ(AllLines(GetParam().bytes, GetParam().keep), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Rules, LineReading,
    testing::Values(
        ReadCase{"CrLf", "one\r\ntwo\r\n", 81, {"one", "two"}},
        ReadCase{"CrOnly", "one\rtwo\rthree", 81, {"one", "two", "three"}},
        ReadCase{"LoneLineFeedIsText", "a\nb\rc", 81, {"a\nb", "c"}},
        ReadCase{"OnlyOneLineFeedSwallowed", "a\r\n\nb", 81, {"a", "\nb"}},
        ReadCase{"CrCrIsAnEmptyLine", "a\r\rb", 81, {"a", "", "b"}},
        ReadCase{"LastLineWithoutEnd", "a\r\nlast", 81, {"a", "last"}},
        ReadCase{"CtrlZEndsTheFile", "a\r\nb\x1a" "c\r\nd\r\n", 81, {"a", "b"}},
        ReadCase{"CtrlZAtLineStart", "a\r\n\x1a" "b\r\n", 81, {"a"}},
        ReadCase{"EmptyFile", "", 81, {}},
        ReadCase{"KeepCutsAndSkipsTheRest", std::string(100, 'x') + "\r\nnext", 81, {std::string(81, 'x'), "next"}},
        ReadCase{"SectionView", "[Header] and more\r\n[Body]", 10, {"[Header] a", "[Body]"}},
        ReadCase{"EightBitUnchanged", "\xe4\xf6\xfc\xff\r\n", 81, {"\xe4\xf6\xfc\xff"}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(LineReader, ReadAtTheEndGivesAnEmptyLine) {
    TempDir dir;
    dir.Write("in.txt", "only\r\n");
    LineReader reader = Open(dir, "in.txt");
    EXPECT_EQ(reader.ReadLine(81), "only");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.ReadLine(81), "");
    EXPECT_EQ(reader.ReadLine(81), "");
}

TEST(LineReader, LinesAcrossBufferBoundaries) {
    // A carriage return as the last byte of one buffer and its line feed as the first of the next.
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; bytes.size() < 200000; ++i) {
        std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
        bytes += line + "\r\n";
        expected.push_back(line.substr(0, 81));
    }
    EXPECT_EQ(AllLines(bytes, 81), expected);
}

TEST(LineReader, SkipCommentLinesStopsWhereReadingLineByLineWould) {
    // Comment lines, ";" inside lines, lone line feeds and both line ends, across many buffer boundaries.
    const std::vector<std::string> pieces{";\r\n", "a;b\r\n", ";x\r", "\n;\r\n", "text\r\n", "\r\n", ";\r", "long line\r\n"};
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < 300000; ++i) {
        bytes += pieces[(i * 7 + i / 3) % pieces.size()];
    }
    TempDir dir;
    dir.Write("in.txt", bytes);
    for (std::uint64_t count : {1u, 2u, 977u, 20000u, 31000u, 999999u}) {
        // One reader at a time: a line file open for reading shares no reading.
        bool reached = true;
        std::vector<std::string> after;
        {
            LineReader lineByLine = Open(dir, "in.txt");
            for (std::uint64_t seen = 0; seen < count && reached;) {
                reached = !lineByLine.AtEnd();
                seen += reached && engine::IsCommentLine(lineByLine.ReadLine(1));
            }
            after = {lineByLine.ReadLine(81), lineByLine.ReadLine(81)};
        }
        LineReader skipping = Open(dir, "in.txt");
        EXPECT_EQ(skipping.SkipCommentLines(count), reached) << count;
        EXPECT_EQ((std::vector<std::string>{skipping.ReadLine(81), skipping.ReadLine(81)}), after) << count;
    }
}

TEST(LineReader, RewindStartsAgain) {
    TempDir dir;
    dir.Write("in.txt", "a\r\nb\x1a");
    LineReader reader = Open(dir, "in.txt");
    while (!reader.AtEnd()) reader.ReadLine(81);
    ASSERT_TRUE(reader.Rewind());
    EXPECT_EQ(reader.ReadLine(81), "a");
}

TEST(LineWriter, EveryLineEndsWithCrLf) {
    TempDir dir;
    platform::ErrorNumber error = platform::kNoError;
    LineWriter writer(platform::File::CreateForWriting(dir.Path("out.txt"), error));
    ASSERT_EQ(error, platform::kNoError);
    writer.WriteLine("first");
    writer.WriteLine("");
    writer.WriteLine("a\nb");
    EXPECT_EQ(writer.Close(), platform::kNoError);
    EXPECT_EQ(dir.Read("out.txt"), "first\r\n\r\na\nb\r\n");
}

TEST(LineWriter, ReplacesAnOldFileWhole) {
    TempDir dir;
    dir.Write("out.txt", "a much longer old content\r\n");
    platform::ErrorNumber error = platform::kNoError;
    LineWriter writer(platform::File::CreateForWriting(dir.Path("out.txt"), error));
    writer.WriteLine("new");
    writer.Close();
    EXPECT_EQ(dir.Read("out.txt"), "new\r\n");
}

struct OpenCase {
    const char* name;
    bool forWriting;
    const char* path;  // inside the test folder; "sub" is a folder there
    platform::ErrorNumber error;
};

class OpenErrors : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenErrors, CarryTheWindowsErrorNumber) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("sub"));
    platform::ErrorNumber error = platform::kNoError;
    std::string path = dir.Path(GetParam().path);
    platform::File file = GetParam().forWriting ? platform::File::CreateForWriting(path, error)
                                                : platform::File::OpenForReading(path, error);
    EXPECT_EQ(error, GetParam().error);
    EXPECT_FALSE(file.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Rules, OpenErrors,
                         testing::Values(OpenCase{"MissingFile", false, "missing.ini", platform::kFileNotFound},
                                         OpenCase{"MissingFolderForReading", false, "nowhere/x.ini",
                                                  platform::kPathNotFound},
                                         OpenCase{"MissingFolderForWriting", true, "nowhere/x.txt",
                                                  platform::kPathNotFound},
                                         OpenCase{"FolderForWriting", true, "sub", platform::kAccessDenied}),
                         [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

}  // namespace
