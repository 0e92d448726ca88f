// The Sigs update: which line it changes, what it adds where the key is missing, and that nothing else moves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter/SigsWriter.h"
#include "platform/LineEnds.h"
#include "platform/System.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

struct UpdateCase {
    const char* name;
    std::string before;
    std::int32_t count;
    std::string after;
};

class SigsUpdate : public testing::TestWithParam<UpdateCase> {};

TEST_P(SigsUpdate, ChangesOnlyTheValueThatTheProfileReaderSees) {
    TempDir dir;
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::CreateReplacement(dir.Path("Orvo.ini"), error);
    ASSERT_EQ(error, platform::kNoError);
    ASSERT_EQ(file.Write(GetParam().before.data(), GetParam().before.size()), platform::kNoError);
    ASSERT_EQ(converter::SetSigs(file, GetParam().count), platform::kNoError);
    ASSERT_EQ(file.Close(), platform::kNoError);
    EXPECT_EQ(dir.Read("Orvo.ini"), GetParam().after);
    EXPECT_EQ(platform::ProfileString("Files", "Sigs", "absent", dir.Path("Orvo.ini")),
              std::to_string(GetParam().count));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SigsUpdate,
    testing::Values(
        // Empty lines inside other sections are what a whole-file profile rewrite would lose.
        UpdateCase{"KeepsEveryOtherByte",
                   "[Files]\r\nMailClient=C:\\Eudora.exe\r\nSigs=0\r\n \r\n[Header]\r\n\r\n  indented\r\n;\r\n\r\n"
                   "[Body]\r\n;\r\nA = B\r\n\r\n;\r\n",
                   12,
                   "[Files]\r\nMailClient=C:\\Eudora.exe\r\nSigs=12\r\n \r\n[Header]\r\n\r\n  indented\r\n;\r\n\r\n"
                   "[Body]\r\n;\r\nA = B\r\n\r\n;\r\n"},
        UpdateCase{"NamesInAnyCaseWithBlanks", "  [ files ]  \r\n  sIGS  =  0  \r\n", 7,
                   "  [ files ]  \r\n  sIGS  =  7  \r\n"},
        UpdateCase{"EmptyValue", "[Files]\r\nSigs=\r\n", 4, "[Files]\r\nSigs=4\r\n"},
        UpdateCase{"FirstKeyOfTheFirstSection", "[Files]\r\nSigs=1\r\nSigs=2\r\n[Files]\r\nSigs=3\r\n", 9,
                   "[Files]\r\nSigs=9\r\nSigs=2\r\n[Files]\r\nSigs=3\r\n"},
        UpdateCase{"KeyOfAnotherSectionIsNotIt", "[Header]\r\nSigs=5\r\n[Files]\r\nSigs=0\r\n", 2,
                   "[Header]\r\nSigs=5\r\n[Files]\r\nSigs=2\r\n"},
        UpdateCase{"SimilarKeysAreNotIt", "[Files]\r\nSigsX=1\r\n;Sigs=1\r\nSigs 1\r\nSigs=0", 3,
                   "[Files]\r\nSigsX=1\r\n;Sigs=1\r\nSigs 1\r\nSigs=3"},
        UpdateCase{"KeyWithoutEqualsIsTheKey", "[Files]\r\nSigs\r\nSigs=0\r\n", 2, "[Files]\r\nSigs=2\r\nSigs=0\r\n"},
        UpdateCase{"CarriageReturnsAlone", "[Files]\rTime=30\r\r\n[Body]\r", 6,
                   "[Files]\rTime=30\rSigs=6\r\n\r\n[Body]\r"},
        UpdateCase{"LineFeedsAlone", "[Files]\nSigs=0\nTime=30\n", 5, "[Files]\nSigs=5\nTime=30\n"},
        UpdateCase{"MissingKeyGoesAfterTheSectionsLastLine", "[Files]\r\nTime=30\r\n\r\n[Body]\r\n;\r\n", 1,
                   "[Files]\r\nTime=30\r\nSigs=1\r\n\r\n[Body]\r\n;\r\n"},
        UpdateCase{"MissingKeyInAnEmptySection", "[Files]\r\n[Body]\r\n", 1, "[Files]\r\nSigs=1\r\n[Body]\r\n"},
        UpdateCase{"MissingKeyAfterAnUnendedLastLine", "[Files]\r\nTime=30", 1, "[Files]\r\nTime=30\r\nSigs=1\r\n"},
        UpdateCase{"MissingSectionGoesAtTheEnd", "[Body]\r\n;\r\nA\r\n;\r\n", 1,
                   "[Body]\r\n;\r\nA\r\n;\r\n[Files]\r\nSigs=1\r\n"},
        UpdateCase{"MissingSectionAfterAnUnendedLastLine", "[Body]", 0, "[Body]\r\n[Files]\r\nSigs=0\r\n"},
        UpdateCase{"EmptyFile", "", 0, "[Files]\r\nSigs=0\r\n"},
        // The profile reader passes over a UTF-8 mark, and reads past a Ctrl-Z.
        UpdateCase{"MarkBeforeTheSection", "\xEF\xBB\xBF[Files]\r\nSigs=0\r\n[Body]\r\n", 3,
                   "\xEF\xBB\xBF[Files]\r\nSigs=3\r\n[Body]\r\n"},
        UpdateCase{"MarkBeforeTheSectionWithoutTheKey", "\xEF\xBB\xBF[Files]\r\n[Body]\r\n", 3,
                   "\xEF\xBB\xBF[Files]\r\nSigs=3\r\n[Body]\r\n"},
        UpdateCase{"SectionAfterAnEndOfFileMark", "[Body]\r\n;\r\nA\r\n\x1a\r\n[Files]\r\nSigs=0\r\n", 4,
                   "[Body]\r\n;\r\nA\r\n\x1a\r\n[Files]\r\nSigs=4\r\n"},
        UpdateCase{"LongValueBeyondTheLineRoom", "[Files]\r\nSigs=" + std::string(5000, ' ') + "9\r\n", 2,
                   "[Files]\r\nSigs=" + std::string(5000, ' ') + "2\r\n"}),
    [](const testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

// A file whose lines end in a line feed alone (a Linux editor's) gets its added lines ended so too, where the profile
// reader takes them as lines: a line of another end would be one the settings check reports as mixed.
struct LineEndCase {
    const char* name;
    std::string before;
    std::string after;
};

TEST(SigsUpdateLineEnds, AddedLinesEndAsTheFilesOwn) {
    if (!platform::TextLineRules().lineFeedEndsLine) {
        GTEST_SKIP() << "a Windows reader reads such a file as one line; the CR LF cases hold there";
    }
    const std::vector<LineEndCase> cases{
        {"key added", "[Files]\nTime=30\n\n[Body]\n;\n", "[Files]\nTime=30\nSig9File=x\n\n[Body]\n;\n"},
        {"key added after a mark", "\xEF\xBB\xBF[Files]\nTime=30\n", "\xEF\xBB\xBF[Files]\nTime=30\nSig9File=x\n"},
        {"section named in lower case", "[files]\nTime=30\n[Body]\n", "[files]\nTime=30\nSig9File=x\n[Body]\n"},
        {"the first of two sections", "[Files]\nTime=30\n[Files]\nCmdLine=\n",
         "[Files]\nTime=30\nSig9File=x\n[Files]\nCmdLine=\n"},
        {"an unended last line", "[Files]\nTime=30", "[Files]\nTime=30\nSig9File=x\n"},
        {"no section", "[Body]\n;\nA\n;\n", "[Body]\n;\nA\n;\n[Files]\nSig9File=x\n"},
    };
    for (const LineEndCase& c : cases) {
        EXPECT_EQ(converter::WithFilesKey(c.before, "Sig9File", "x"), c.after) << c.name;
        TempDir dir;
        dir.Write("Orvo.ini", c.after);
        EXPECT_EQ(platform::ProfileString("Files", "Sig9File", "absent", dir.Path("Orvo.ini")), "x") << c.name;
    }
}

// A file that cannot be read back is reported and left as it is, not emptied.
TEST(SigsUpdateFailure, FileThatCannotBeReadBackStaysAsItWas) {
    TempDir dir;
    const std::string before = "[Files]\r\nSigs=0\r\n";
    platform::ErrorNumber error = platform::kNoError;
    platform::File writeOnly = platform::File::CreateForWriting(dir.Path("Orvo.ini"), error);
    ASSERT_EQ(writeOnly.Write(before.data(), before.size()), platform::kNoError);
    EXPECT_NE(converter::SetSigs(writeOnly, 1), platform::kNoError);
    writeOnly.Close();
    EXPECT_EQ(dir.Read("Orvo.ini"), before);
}

}  // namespace
