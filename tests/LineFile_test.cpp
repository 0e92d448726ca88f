// The line rules of both platforms: line ends, Ctrl-Z, fixed-length keep, reads at the end, the line-start scan
// against reading line by line, the line ends written.
#include "engine/model/LineFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/System.h"
#include "support/TempDir.h"
#include "support/WrittenLines.h"

namespace {

using engine::LineReader;
using engine::LineWriter;
using testing_support::TempDir;

constexpr platform::LineRules kBothRules[] = {platform::kWindowsLineRules, platform::kPosixLineRules};
// Every kind of scan this processor runs.
std::vector<engine::line_scan::Kind> Scans() {
    std::vector<engine::line_scan::Kind> scans;
    for (auto kind :
         {engine::line_scan::Kind::kPlain, engine::line_scan::Kind::kSse2, engine::line_scan::Kind::kAvx2}) {
        if (engine::line_scan::Supported(kind)) scans.push_back(kind);
    }
    return scans;
}

LineReader Open(const TempDir& dir, const std::string& name, platform::LineRules rules = platform::TextLineRules(),
                engine::line_scan::Kind scan = engine::line_scan::FastestKind()) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForReading(dir.Path(name), error);
    EXPECT_EQ(error, platform::kNoError);
    return LineReader(std::move(file), rules, scan);
}

std::vector<std::string> AllLines(const std::string& bytes, std::size_t keep, platform::LineRules rules) {
    TempDir dir;
    dir.Write("in.txt", bytes);
    LineReader reader = Open(dir, "in.txt", rules);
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
    std::vector<std::string> windowsLines;
    std::vector<std::string> posixLines;
};

class LineReading : public testing::TestWithParam<ReadCase> {};

TEST_P(LineReading, SplitsAsEachRuleSetSays) {
    EXPECT_EQ(AllLines(GetParam().bytes, GetParam().keep, platform::kWindowsLineRules), GetParam().windowsLines);
    EXPECT_EQ(AllLines(GetParam().bytes, GetParam().keep, platform::kPosixLineRules), GetParam().posixLines);
}

TEST(LineRules, TheWindowsBuildKeepsWindowsRulesAndTheNativeOneTakesEveryLineEnd) {
    const bool windows = platform::PathSeparator() == '\\';
    EXPECT_EQ(platform::TextLineRules().lineFeedEndsLine, !windows);
    EXPECT_EQ(platform::TextLineRules().lineEnd, windows ? "\r\n" : "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LineReading,
    testing::Values(
        ReadCase{"CrLf", "one\r\ntwo\r\n", 81, {"one", "two"}, {"one", "two"}},
        ReadCase{"CrOnly", "one\rtwo\rthree", 81, {"one", "two", "three"}, {"one", "two", "three"}},
        ReadCase{"LfOnly", "one\ntwo\n", 81, {"one\ntwo\n"}, {"one", "two"}},
        ReadCase{"LoneLineFeed", "a\nb\rc", 81, {"a\nb", "c"}, {"a", "b", "c"}},
        ReadCase{"OnlyOneLineFeedSwallowed", "a\r\n\nb", 81, {"a", "\nb"}, {"a", "", "b"}},
        ReadCase{"LineFeedThenCarriageReturn", "a\n\rb", 81, {"a\n", "b"}, {"a", "", "b"}},
        ReadCase{"CrCrIsAnEmptyLine", "a\r\rb", 81, {"a", "", "b"}, {"a", "", "b"}},
        ReadCase{"LastLineWithoutEnd", "a\r\nlast", 81, {"a", "last"}, {"a", "last"}},
        ReadCase{"CtrlZEndsTheFile",
                 "a\r\nb\x1a"
                 "c\r\nd\r\n",
                 81,
                 {"a", "b"},
                 {"a", "b"}},
        ReadCase{"CtrlZAtLineStart",
                 "a\n\x1a"
                 "b\r\n",
                 81,
                 {"a\n"},
                 {"a"}},
        ReadCase{"EmptyFile", "", 81, {}, {}},
        ReadCase{"KeepCutsAndSkipsTheRest",
                 std::string(100, 'x') + "\nnext",
                 81,
                 {std::string(81, 'x')},
                 {std::string(81, 'x'), "next"}},
        ReadCase{"SectionView", "[Header] and more\r\n[Body]", 10, {"[Header] a", "[Body]"}, {"[Header] a", "[Body]"}},
        ReadCase{"EightBitUnchanged", "\xe4\xf6\xfc\xff\r\n", 81, {"\xe4\xf6\xfc\xff"}, {"\xe4\xf6\xfc\xff"}}),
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
    for (const std::string lineEnd : {"\r\n", "\n"}) {
        std::string bytes;
        std::vector<std::string> expected;
        for (int i = 0; bytes.size() < 200000; ++i) {
            std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
            bytes += line + lineEnd;
            expected.push_back(line.substr(0, 81));
        }
        EXPECT_EQ(AllLines(bytes, 81, platform::kPosixLineRules), expected);
        if (lineEnd == "\r\n") {
            EXPECT_EQ(AllLines(bytes, 81, platform::kWindowsLineRules), expected);
        }
    }
}

// Generated files of the pieces that trouble a line-start scan: comment lines at every distance from a buffer's
// edge, ";" inside lines, lone carriage returns and line feeds, both orders of the two, a Ctrl-Z now and then,
// and a last entry without its closing comment line.
std::vector<std::string> ScanFiles() {
    const std::vector<std::string> pieces{";\r\n",         "a;b\r\n", ";x\r",  "\n;\r\n", "text\r\n", "\r\n", ";\r",
                                          "long line\r\n", ";\n",     "\n\r;", "entry\n", "\r\r\n;",  "z"};
    std::vector<std::string> files;
    std::uint32_t state = 95;
    for (std::size_t size : {17u, 100u, 65535u, 65537u, 140000u, 300000u}) {
        std::string bytes;
        while (bytes.size() < size) {
            state = state * 1103515245u + 12345u;
            bytes += pieces[(state >> 8) % pieces.size()];
        }
        files.push_back(bytes);
        // A Ctrl-Z past the first buffer ends the file early.
        if (size > 70000) files.push_back(bytes.substr(0, 70001) + "\x1a;\r\n" + bytes.substr(70001));
    }
    // Comment lines whose ";" is the first, the second or the last byte of a buffer.
    for (std::size_t at : {65534u, 65535u, 65536u, 65537u}) {
        files.push_back(std::string(at - 2, 'x') + "\r\n;\r\nentry\r\n;");
        files.push_back(std::string(at - 1, 'x') + "\n;\r\n;\n");
        files.push_back(std::string(at - 1, 'x') + "\r;\r\n");
    }
    // Only empty lines after the last comment line, by one rule set or by both: no text follows it.
    for (const char* end : {";\n\n", ";\r\n\n", ";\r\n\r\r\n\n\r", ";x\r\n\r\n", "E\r\n;\r\n\n;\n"}) {
        files.push_back(std::string("E\r\n") + end);
    }
    return files;
}

// The reference: the comment lines seen when reading one line at a time.
engine::CommentTally TallyLineByLine(LineReader& reader) {
    engine::CommentTally tally;
    while (!reader.AtEnd()) {
        std::string line = reader.ReadLine(1);
        if (engine::IsCommentLine(line)) {
            ++tally.commentLines;
            tally.textAfterLastComment = false;
        } else if (!line.empty()) {
            tally.textAfterLastComment = tally.textAfterLastComment || tally.commentLines > 0;
        }
    }
    return tally;
}

TEST(LineScan, CountAndSkipStopWhereReadingLineByLineWould) {
    TempDir dir;
    int file = 0;
    for (const std::string& bytes : ScanFiles()) {
        dir.Write("in.txt", bytes);
        for (platform::LineRules rules : kBothRules) {
            engine::CommentTally expected;
            {
                // One reader at a time: a line file open for reading shares no reading.
                LineReader lineByLine = Open(dir, "in.txt", rules);
                expected = TallyLineByLine(lineByLine);
            }
            for (engine::line_scan::Kind scan : Scans()) {
                SCOPED_TRACE(testing::Message() << "file " << file << ", line feeds end lines "
                                                << rules.lineFeedEndsLine << ", scan " << static_cast<int>(scan));
                {
                    LineReader counting = Open(dir, "in.txt", rules, scan);
                    const engine::CommentTally counted = counting.CountCommentLines();
                    EXPECT_EQ(counted.commentLines, expected.commentLines);
                    EXPECT_EQ(counted.textAfterLastComment, expected.textAfterLastComment);
                }
                for (std::uint64_t count : {std::uint64_t{1}, std::uint64_t{2}, expected.commentLines / 3,
                                            expected.commentLines, expected.commentLines + 1}) {
                    bool reached = true;
                    std::vector<std::string> after;
                    {
                        LineReader lineByLine = Open(dir, "in.txt", rules);
                        for (std::uint64_t seen = 0; seen < count && reached;) {
                            reached = !lineByLine.AtEnd();
                            seen += reached && engine::IsCommentLine(lineByLine.ReadLine(1));
                        }
                        after = {lineByLine.ReadLine(81), lineByLine.ReadLine(81)};
                    }
                    {
                        LineReader skipping = Open(dir, "in.txt", rules, scan);
                        EXPECT_EQ(skipping.SkipCommentLines(count), reached) << count;
                        EXPECT_EQ((std::vector<std::string>{skipping.ReadLine(81), skipping.ReadLine(81)}), after)
                            << count;
                    }
                    // The same skip after a count of the whole file, which may take it straight to a mark.
                    LineReader counted = Open(dir, "in.txt", rules, scan);
                    counted.CountCommentLines();
                    ASSERT_TRUE(counted.Rewind());
                    EXPECT_EQ(counted.SkipCommentLines(count), reached) << count;
                    EXPECT_EQ((std::vector<std::string>{counted.ReadLine(81), counted.ReadLine(81)}), after) << count;
                }
            }
        }
        ++file;
    }
}

TEST(LineScan, SkipAfterACountOfAFileOfManyBuffersLandsOnTheEntryAsked) {
    // More buffers than a count keeps marks for, so that the marks are thinned out on the way; the skips start
    // after the header line, where the count did.
    for (platform::LineRules rules : kBothRules) {
        const std::string lineEnd = rules.lineFeedEndsLine ? "\n" : "\r\n";
        std::string bytes = "[Body]" + lineEnd + ";" + lineEnd;
        std::uint32_t entries = 0;
        while (bytes.size() < 40u * 1024 * 1024) {
            ++entries;
            bytes += "Entry " + std::to_string(entries) + std::string(entries % 90, '.') + lineEnd + ";" + lineEnd;
        }
        TempDir dir;
        dir.Write("in.txt", bytes);
        LineReader reader = Open(dir, "in.txt", rules);
        reader.ReadLine(81);
        const engine::CommentTally tally = reader.CountCommentLines();
        EXPECT_EQ(tally.commentLines, entries + 1u);
        for (std::uint32_t k : {1u, 2u, 1000u, entries / 3, entries / 2 + 7, entries - 1, entries}) {
            ASSERT_TRUE(reader.Rewind());
            reader.ReadLine(81);
            ASSERT_TRUE(reader.SkipCommentLines(k));
            const std::string line = reader.ReadLine(81);
            EXPECT_EQ(line.substr(0, line.find('.')), "Entry " + std::to_string(k)) << k;
        }
        ASSERT_TRUE(reader.Rewind());
        reader.ReadLine(81);
        EXPECT_FALSE(reader.SkipCommentLines(entries + 2u));
    }
}

TEST(LineScan, EveryKindAgreesWithThePlainOneFromEveryStartAndUpToEveryLimit) {
    const std::string bytes = ScanFiles()[1];
    const char before[2] = {'\n', '\r'};
    for (platform::LineRules rules : kBothRules) {
        for (engine::line_scan::Kind scan : Scans()) {
            for (std::size_t from = 0; from < 70; ++from) {
                for (std::uint64_t limit = 1; limit < 30; ++limit) {
                    const auto plain = engine::line_scan::Scan(bytes.data(), from, bytes.size(), before, rules, limit,
                                                               engine::line_scan::Kind::kPlain);
                    const auto other =
                        engine::line_scan::Scan(bytes.data(), from, bytes.size(), before, rules, limit, scan);
                    SCOPED_TRACE(testing::Message()
                                 << "kind " << static_cast<int>(scan) << ", from " << from << ", limit " << limit);
                    EXPECT_EQ(other.commentStarts, plain.commentStarts);
                    EXPECT_EQ(other.end, plain.end);
                    EXPECT_EQ(other.lastCommentStart, plain.lastCommentStart);
                    EXPECT_EQ(other.lastTextStart, plain.lastTextStart);
                }
            }
        }
    }
}

TEST(LineScan, EveryKindAgreesWithThePlainOneWhereTheLimitFallsFarIntoTheRange) {
    // Large ranges pass many blocks counted together before the one where the limit falls.
    const char before[2] = {'\r', '\n'};
    for (const std::string& bytes : {ScanFiles()[4], ScanFiles()[8]}) {
        for (platform::LineRules rules : kBothRules) {
            const std::uint64_t total = engine::line_scan::Scan(bytes.data(), 0, bytes.size(), before, rules,
                                                                UINT64_MAX, engine::line_scan::Kind::kPlain)
                                            .commentStarts;
            for (engine::line_scan::Kind scan : Scans()) {
                for (std::size_t from : {0u, 1u, 2u, 3u, 31u, 33u, 64u, 4095u, 4097u}) {
                    for (std::uint64_t limit : {total / 3, total / 2 + 1, total - 1, total, total + 1, UINT64_MAX}) {
                        const auto plain = engine::line_scan::Scan(bytes.data(), from, bytes.size(), before, rules,
                                                                   limit, engine::line_scan::Kind::kPlain);
                        const auto other =
                            engine::line_scan::Scan(bytes.data(), from, bytes.size(), before, rules, limit, scan);
                        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(scan) << ", size "
                                                        << bytes.size() << ", from " << from << ", limit " << limit);
                        EXPECT_EQ(other.commentStarts, plain.commentStarts);
                        EXPECT_EQ(other.end, plain.end);
                        EXPECT_EQ(other.lastCommentStart, plain.lastCommentStart);
                        EXPECT_EQ(other.lastTextStart, plain.lastTextStart);
                    }
                }
            }
        }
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

TEST(LineWriter, EveryLineEndsAsItsRulesSay) {
    for (platform::LineRules rules : kBothRules) {
        TempDir dir;
        platform::ErrorNumber error = platform::kNoError;
        LineWriter writer(platform::File::CreateForWriting(dir.Path("out.txt"), error), rules);
        ASSERT_EQ(error, platform::kNoError);
        writer.WriteLine("first");
        writer.WriteLine("");
        writer.WriteLine("a b");
        EXPECT_EQ(writer.Close(), platform::kNoError);
        EXPECT_EQ(dir.Read("out.txt"), rules.lineFeedEndsLine ? "first\n\na b\n" : "first\r\n\r\na b\r\n");
    }
}

TEST(LineWriter, ReplacesAnOldFileWhole) {
    TempDir dir;
    dir.Write("out.txt", "a much longer old content\r\n");
    platform::ErrorNumber error = platform::kNoError;
    LineWriter writer(platform::File::CreateForWriting(dir.Path("out.txt"), error));
    writer.WriteLine("new");
    writer.Close();
    EXPECT_EQ(dir.Read("out.txt"), testing_support::Written("new\r\n"));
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

INSTANTIATE_TEST_SUITE_P(
    Rules, OpenErrors,
    testing::Values(OpenCase{"MissingFile", false, "missing.ini", platform::kFileNotFound},
                    OpenCase{"MissingFolderForReading", false, "nowhere/x.ini", platform::kPathNotFound},
                    OpenCase{"MissingFolderForWriting", true, "nowhere/x.txt", platform::kPathNotFound},
                    OpenCase{"FolderForWriting", true, "sub", platform::kAccessDenied}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

}  // namespace
