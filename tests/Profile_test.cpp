// The [Files] values as the platform's profile-string reader gives them; the same table holds on every platform.
#include <gtest/gtest.h>

#include <string>

#include "platform/File.h"
#include "platform/System.h"
#include "support/TempDir.h"

namespace {

struct ProfileCase {
    const char* name;
    std::string file;
    std::string key;
    std::string expected;  // the default is "default"
};

class ProfileString : public testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileString, FollowsTheWindowsRules) {
    testing_support::TempDir dir;
    dir.Write("Orvo.ini", GetParam().file);
    EXPECT_EQ(platform::ProfileString("Files", GetParam().key, "default", dir.Path("Orvo.ini")), GetParam().expected);
    // Read among other keys in one walk, the same value.
    const std::vector<std::string> values = platform::ProfileStrings(
        "Files", {{"Time", "t"}, {GetParam().key, "default"}, {"Sigs", "s"}, {"Rev", "r"}}, dir.Path("Orvo.ini"));
    EXPECT_EQ(values[1], GetParam().expected);
    EXPECT_EQ(values[2], platform::ProfileString("Files", "Sigs", "s", dir.Path("Orvo.ini")));
}

const std::string kLong(1100, 'v');
// Longer than the reader keeps of a line.
const std::string kVeryLong(300000, 'w');

INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileString,
    testing::Values(
        ProfileCase{"Plain", "[Files]\r\nSigFile=sig.txt\r\n", "SigFile", "sig.txt"},
        ProfileCase{"LineFeedsOnly", "[Files]\nSigs=3\nRev=1\n", "Rev", "1"},
        ProfileCase{"CarriageReturnsOnly", "[Files]\rSigs=3\rRev=1\r", "Rev", "1"},
        ProfileCase{"CtrlZIsABlank", "[Files]\r\n\x1aSigs=3\x1a\r\n", "Sigs", "3"},
        ProfileCase{"SectionLineWithoutBracketIsNone", "[Files]\r\n[Other\r\nSigs=3\r\n", "Sigs", "3"},
        ProfileCase{"BlanksInsideTheBrackets", "[ Files ]\r\nSigs=3\r\n", "Sigs", "3"},
        ProfileCase{"Utf8MarkAtTheStart", "\xEF\xBB\xBF[Files]\r\nSigs=3\r\n", "Sigs", "3"},
        ProfileCase{"SectionInSmallLetters", "[files]\r\nSigs=3\r\n", "Sigs", "3"},
        ProfileCase{"KeyInOtherCase", "[Files]\r\nSIGFILE=a\r\n", "SigFile", "a"},
        ProfileCase{"BlanksAroundNameAndValue", "[Files]\r\n  SigFile  =  a b  \r\n", "SigFile", "a b"},
        ProfileCase{"IndentedSectionLine", "  [Files]\r\nSigs=4\r\n", "Sigs", "4"},
        ProfileCase{"DoubleQuotes", "[Files]\r\nCmdLine=\"-x y\"\r\n", "CmdLine", "-x y"},
        ProfileCase{"SingleQuotes", "[Files]\r\nCmdLine='-x'\r\n", "CmdLine", "-x"},
        ProfileCase{"QuotesThatDoNotMatch", "[Files]\r\nCmdLine=\"-x'\r\n", "CmdLine", "\"-x'"},
        ProfileCase{"EqualsInValue", "[Files]\r\nCmdLine=a=b\r\n", "CmdLine", "a=b"},
        ProfileCase{"NoInlineComments", "[Files]\r\nSigFile=a ; b\r\n", "SigFile", "a ; b"},
        ProfileCase{"EmptyValueIsNoDefault", "[Files]\r\nSig2File=\r\n", "Sig2File", ""},
        ProfileCase{"LineWithoutEqualsIsNoKey", "[Files]\r\nSigFile\r\n", "SigFile", "default"},
        ProfileCase{"KeyWithoutEqualsHidesALaterOne", "[Files]\r\nSigs\r\nSigs=3\r\n", "Sigs", "default"},
        ProfileCase{"CommentLineIsNoKey", "[Files]\r\n;SigFile=x\r\n", "SigFile", "default"},
        ProfileCase{"FirstKeyWins", "[Files]\r\nSigs=1\r\nSigs=2\r\n", "Sigs", "1"},
        ProfileCase{"FirstSectionWins", "[Files]\r\nSigs=1\r\n[Files]\r\nSigs=2\r\n", "Sigs", "1"},
        ProfileCase{"KeyOnlyInSecondSection", "[Files]\r\nTime=1\r\n[Files]\r\nSigs=2\r\n", "Sigs", "default"},
        ProfileCase{"KeyOfAnotherSection", "[Other]\r\nSigs=1\r\n[Files]\r\nTime=2\r\n", "Sigs", "default"},
        ProfileCase{"KeyAfterTheSection", "[Files]\r\nTime=2\r\n[Header]\r\nSigs=1\r\n", "Sigs", "default"},
        ProfileCase{"NoSection", "Sigs=1\r\n", "Sigs", "default"}, ProfileCase{"EmptyFile", "", "Sigs", "default"},
        ProfileCase{"LongValueFillsTheBuffer", "[Files]\r\nSigFile=" + kLong + "\r\n", "SigFile",
                    kLong.substr(0, 1023)},
        ProfileCase{"LastLineWithoutEnd", "[Files]\r\nSigs=9", "Sigs", "9"},
        ProfileCase{"VeryLongValueInQuotes", "[Files]\r\nCmdLine=\"" + kVeryLong + "\"  \r\n", "CmdLine",
                    kVeryLong.substr(0, 1023)},
        ProfileCase{"VeryLongValueOpenQuote", "[Files]\r\nCmdLine=\"" + kVeryLong + "\r\n", "CmdLine",
                    "\"" + kVeryLong.substr(0, 1022)},
        ProfileCase{"VeryLongLinesBefore", kVeryLong + "\r\n[Files]\r\nx=" + kVeryLong + "\nSigs=2\n", "Sigs", "2"},
        ProfileCase{"VeryLongSectionLineEndsTheSection", "[Files]\r\n[" + kVeryLong + "]x\r\nSigs=2\r\n", "Sigs",
                    "default"},
        ProfileCase{"VeryLongKeyIsAnotherKey", "[Files]\r\nSigs" + kVeryLong + "=1\r\nSigs=2\r\n", "Sigs", "2"},
        ProfileCase{"VeryLongBlanksAfterAKeyAlone", "[Files]\r\nSigs" + std::string(9000, ' ') + "\r\nSigs=2\r\n",
                    "Sigs", "default"}),
    [](const testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.name); });

TEST(ProfileStringFile, DefaultLosesTheSpacesAtItsEnd) {
    testing_support::TempDir dir;
    EXPECT_EQ(platform::ProfileString("Files", "Sigs", "a b  ", dir.Path("Orvo.ini")), "a b");
}

TEST(ProfileStringFile, ReadsWhileAnotherProgramReadsItsSettingsToo) {
    // Programs started together read their settings at the same moment; on Windows each holds the file open.
    testing_support::TempDir dir;
    dir.Write("Orvo.ini", "[Files]\r\nSigs=3\r\n");
    platform::ErrorNumber error = platform::kNoError;
    platform::File other = platform::File::OpenForSharedReading(dir.Path("Orvo.ini"), error);
    ASSERT_EQ(error, platform::kNoError);
    EXPECT_EQ(platform::ProfileString("Files", "Sigs", "default", dir.Path("Orvo.ini")), "3");
}

TEST(ProfileStringFile, MissingFileGivesTheDefault) {
    testing_support::TempDir dir;
    EXPECT_EQ(platform::ProfileString("Files", "Sigs", "default", dir.Path("Orvo.ini")), "default");
}

}  // namespace
