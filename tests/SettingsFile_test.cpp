// The model of the settings file over real files: its sections, header texts, entries and [Files] keys, the fast
// entry count held to it on every odd input known, and the writer reading what it reads.
#include "engine/model/SettingsFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/SectionScan.h"
#include "engine/writing/SignatureWriter.h"
#include "support/TempDir.h"
#include "support/WrittenLines.h"

namespace {

using testing_support::TempDir;

constexpr platform::LineRules kBothRules[] = {platform::kWindowsLineRules, platform::kPosixLineRules};
const std::string kMark = "\xEF\xBB\xBF";

engine::LineReader Open(const TempDir& dir, platform::LineRules rules, engine::line_scan::Kind scan) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForReading(dir.Path("Orvo.ini"), error);
    EXPECT_EQ(error, platform::kNoError);
    return engine::LineReader(std::move(file), rules, scan);
}

std::string ManyEntries(int count) {
    std::string body = "[Body]\r\n;\r\n";
    for (int i = 1; i <= count; ++i) body += "Entry " + std::to_string(i) + " with some text to fill buffers\r\n;\r\n";
    return body;
}

struct OddInput {
    const char* name;
    std::string bytes;
};

// Every odd input known to have split the readers once: marks, [Files] after [Body], Ctrl-Z, CR alone, LF alone,
// empty entries, a last comment line without text, a header that runs over the body, bodies over many buffers.
const OddInput kOddInputs[] = {
    {"Plain", "[Files]\r\nSigs=2\r\n[Header]\r\n-- \r\n;\r\n[Body]\r\n;\r\nOne\r\n;\r\nTwo\r\n;\r\n"},
    {"MarkBeforeHeader", kMark + "[Header]\r\n-- \r\n;\r\n[Body]\r\n;\r\nOne\r\n;\r\nTwo\r\n;\r\n"},
    {"MarkBeforeBody", kMark + "[Body]\r\n;\r\nOne\r\n;\r\nTwo\r\n;\r\nThree\r\n"},
    {"MarkBeforeFiles", kMark + "[Files]\r\nSigs=1\r\n[Body]\r\n;\r\nOne\r\n;\r\n"},
    {"MarkAlone", kMark},
    {"MarkNotAtTheStart", "\r\n" + kMark + "[Body]\r\n;\r\nOne\r\n;\r\n"},
    {"FilesAfterBody", "[Header]\r\n-- \r\n;\r\n[Body]\r\n;\r\nOne\r\n;\r\n[Files]\r\nSigs=5\r\nSigFile=s.txt\r\n"},
    {"FilesBeforeTheFirstComment", "[Body]\r\n[Files]\r\nSigs=5\r\n;\r\nOne\r\n;\r\n"},
    {"CtrlZInTheBody", "[Body]\r\n;\r\nOne\r\n;\r\nTwo\x1a\r\n;\r\nThree\r\n;\r\n"},
    {"CtrlZBeforeBody", "[Header]\r\n-- \r\n;\x1a\r\n[Body]\r\n;\r\nOne\r\n;\r\n"},
    {"CarriageReturnsAlone", "[Header]\r-- \r;\r[Body]\r;\rOne\r;\rTwo\r"},
    {"LineFeedsAlone", "[Header]\n-- \n;\n[Body]\n;\nOne\n;\nTwo\n;\n"},
    {"EmptyEntries", "[Body]\r\n;\r\n;\r\n;\r\nFour\r\n;\r\n\r\n;\r\n"},
    {"LastCommentWithoutText", "[Body]\r\n;\r\nOne\r\n;\r\n\r\n\r\n"},
    {"LastEntryWithoutComment", "[Body]\r\n;\r\nOne\r\n;\r\nTwo"},
    {"TextBeforeTheFirstComment", "[Body]\r\nnot an entry\r\n;\r\nOne\r\n;\r\n"},
    {"HeaderOverBody", "[Header]\r\n-- \r\n[Body]\r\n;\r\nOne\r\n;\r\n"},
    {"NoBody", "[Files]\r\n[Header]\r\n-- \r\n;\r\n"},
    {"SectionLinesAfterBlanks", "  [Header]\r\n-- \r\n;\r\n [Body]\r\n;\r\nOne\r\n;\r\n"},
    {"CommentLineSplitOverCrLf", "[Body]\r\n;\r\nOne\r\r\n;\n;\r\nTwo\r\n"},
    {"ManyEntries", "[Header]\r\n-- \r\n;\r\n" + ManyEntries(5000)},
    {"ManyEntriesMarked", kMark + "[Body]\r\n" + ManyEntries(5000).substr(8)},
};

class FastCount : public testing::TestWithParam<OddInput> {};

TEST_P(FastCount, AgreesWithTheModelByEveryRuleAndScan) {
    TempDir dir;
    dir.Write("Orvo.ini", GetParam().bytes);
    for (platform::LineRules rules : kBothRules) {
        // One reader at a time: Windows lets no second program open a file that one holds open for reading.
        const engine::SettingsFile model = [&] {
            engine::LineReader modelInput = Open(dir, rules, engine::line_scan::Kind::kPlain);
            return engine::ReadSettingsFile(modelInput, -1);
        }();
        for (auto kind :
             {engine::line_scan::Kind::kPlain, engine::line_scan::Kind::kSse2, engine::line_scan::Kind::kAvx2}) {
            if (!engine::line_scan::Supported(kind)) continue;
            engine::LineReader input = Open(dir, rules, kind);
            EXPECT_EQ(engine::CountEntries(input), model.entries.size())
                << "line feed ends a line: " << rules.lineFeedEndsLine << ", scan " << static_cast<int>(kind);
            EXPECT_EQ(engine::ClassicDrawRange(model, -1), model.entries.size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, FastCount, testing::ValuesIn(kOddInputs),
                         [](const testing::TestParamInfo<OddInput>& info) { return std::string(info.param.name); });

engine::SettingsFile Read(const std::string& bytes, std::int32_t sigs = -1) {
    TempDir dir;
    dir.Write("Orvo.ini", bytes);
    engine::LineReader input = Open(dir, platform::TextLineRules(), engine::line_scan::FastestKind());
    return engine::ReadSettingsFile(input, sigs);
}

TEST(SettingsFile, HoldsTheSectionsTextsAndKeysWithTheirLines) {
    const engine::SettingsFile file =
        Read(kMark +
             "[Header]\r\n-- \r\nAnn\r\n; closed\r\n[Header]\r\nsecond\r\n;\r\n[Body]\r\nbefore\r\n;\r\nOne\r\n\r\n"
             "; weight=3\r\n;\r\n[Files]\r\nSigs = 7\r\nbare\r\n");
    ASSERT_EQ(file.headers.size(), 2u);
    EXPECT_EQ(file.headers[0].sectionLine, 1u);
    EXPECT_EQ(file.headers[0].text.first, 2u);
    EXPECT_EQ(file.headers[0].text.count, 2u);
    EXPECT_TRUE(file.headers[0].closed);
    EXPECT_EQ(file.headers[1].sectionLine, 5u);
    EXPECT_EQ(file.bodyLine, 8u);
    ASSERT_EQ(file.entries.size(), 3u);
    EXPECT_EQ(file.entries[0].commentLine, 10u);
    EXPECT_EQ(file.entries[0].text.first, 11u);
    EXPECT_EQ(file.entries[0].text.count, 2u);
    EXPECT_EQ(file.entries[1].attributes.weight, 3u);
    EXPECT_EQ(file.entries[1].text.count, 0u);
    // The [Files] lines after the last comment line are the text of the last entry.
    EXPECT_EQ(file.entries[2].commentLine, 14u);
    EXPECT_EQ(file.entries[2].text.count, 3u);
    EXPECT_EQ(file.lastCommentLine, 14u);
    EXPECT_EQ(file.lines, 17u);
}

// The [Files] keys as the profile reader reads them, with the editor's line and the value's place in the file.
TEST(SettingsFile, HoldsTheFilesKeysWhereTheProfileReaderSeesThem) {
    const std::string bytes =
        kMark + "[Body]\r\n;\r\nOne\r\n;\x1a\r\n [ files ]\r\nSigs = 7 \r\nbare\nSigFile=\r\n\r\n[Header]\r\n";
    const engine::FilesSection files = engine::ReadFilesSection(bytes);
    EXPECT_EQ(files.editorLine, 5u);
    EXPECT_EQ(bytes.substr(files.offset, 3), "[ f");
    ASSERT_EQ(files.keys.size(), 3u);
    const engine::FilesKey* sigs = engine::FindFilesKey(files, "SIGS");
    ASSERT_NE(sigs, nullptr);
    EXPECT_EQ(sigs->value, "7");
    EXPECT_EQ(sigs->editorLine, 6u);
    EXPECT_EQ(bytes.substr(sigs->valueStart, sigs->valueEnd - sigs->valueStart), "7");
    const engine::FilesKey* bare = engine::FindFilesKey(files, "bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->hasValue);
    EXPECT_EQ(bare->editorLine, 7u);
    EXPECT_EQ(bytes.substr(bare->valueStart - 4, 4), "bare");
    const engine::FilesKey* sigFile = engine::FindFilesKey(files, "SigFile");
    ASSERT_NE(sigFile, nullptr);
    EXPECT_EQ(sigFile->editorLine, 8u);
    EXPECT_EQ(bytes.substr(sigFile->valueStart - 8, 8), "SigFile=");
    EXPECT_EQ(sigFile->valueEnd, sigFile->valueStart);
    EXPECT_EQ(engine::FindFilesKey(files, "Time"), nullptr);
    // A key goes after the section's last line that is not blank, its CR LF included.
    EXPECT_EQ(bytes.substr(files.end), "\r\n[Header]\r\n");
    EXPECT_TRUE(files.endsLine);
    EXPECT_EQ(engine::ReadFilesSection("[Body]\r\n;\r\n").editorLine, 0u);
}

TEST(SettingsFile, AnOpenHeaderRunsOverTheBody) {
    const engine::SettingsFile file = Read("[Header]\r\n-- \r\n[Body]\r\n;\r\nOne\r\n");
    ASSERT_EQ(file.headers.size(), 1u);
    EXPECT_TRUE(file.headers[0].closed);
    EXPECT_EQ(file.headers[0].text.count, 2u);
    EXPECT_EQ(file.bodyLine, 0u);
    EXPECT_TRUE(file.entries.empty());
}

// Sigs limits the draw with a Draw key to the entries there are; today's draw keeps Sigs as it stands.
TEST(SettingsFile, SigsMeansTheSameToEveryDraw) {
    const engine::SettingsFile file = Read("[Body]\r\n;\r\nOne\r\n;\r\nTwo\r\n;\r\nThree\r\n;\r\n");
    const struct {
        std::int32_t sigs;
        std::size_t drawn;
        std::uint64_t classic;
    } cases[] = {{-1, 3, 3}, {0, 1, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {2147483647, 3, 2147483647}};
    for (const auto& c : cases) {
        EXPECT_EQ(engine::EntriesToDraw(file, c.sigs).entries.size(), c.drawn) << c.sigs;
        EXPECT_EQ(engine::ClassicDrawRange(file, c.sigs), c.classic) << c.sigs;
    }
    EXPECT_EQ(engine::EntriesToDraw(file, 2).entries[1].number, 2u);
    EXPECT_NE(Read("[Body]\r\n;\r\nOne\r\n;\r\nTwo\r\n;\r\nThree\r\n;\r\n", 2).fingerprint, file.fingerprint);
}

// A mark in front of the first line, wherever an editor saved it, takes no section away from the signature.
TEST(SettingsFile, AMarkOnTheFirstLineKeepsItsSectionInTheSignature) {
    const struct {
        std::string file;
        std::string signature;
    } cases[] = {
        {kMark + "[Header]\r\n-- \r\nAnn\r\n;\r\n[Body]\r\n;\r\nOne\r\n;\r\n", "-- \r\nAnn\r\nOne\r\n"},
        {kMark + "[Body]\r\n;\r\nOne\r\n;\r\n", "One\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        testing_support::ScopedWorkingDirectory inDir(dir.Path());
        dir.Write("Orvo.ini", c.file);
        engine::TSettings settings;
        settings.SigFile = "sig.txt";
        settings.Sigs = 1;
        std::vector<std::string> warnings;
        for (const char* draw : {"", "Shuffle"}) {
            settings.Draw = draw;
            engine::SignatureWriter writer(
                settings, dir.Path("Orvo.ini"),
                {[] { return 0u; }, [&warnings](const std::string& message) { warnings.push_back(message); }, [] {}});
            writer.WriteNewSignatures();
            EXPECT_EQ(dir.Read("sig.txt"), testing_support::Written(c.signature)) << draw;
        }
        EXPECT_TRUE(warnings.empty());
    }
}

}  // namespace
