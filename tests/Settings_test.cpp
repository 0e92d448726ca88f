// Loading the settings record: defaults, conversions, cuts and where the settings file is looked for.
#include "engine/model/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/System.h"
#include "support/TempDir.h"

namespace {

using engine::LoadRotatorSettings;
using engine::LoadSettings;
using engine::TRotatorSettings;
using engine::TSettings;

TSettings LoadFrom(const std::string& files) {
    testing_support::TempDir dir;
    dir.Write("Orvo.ini", files);
    return LoadSettings(dir.Path("Orvo.ini"));
}

TRotatorSettings LoadRotatorFrom(const std::string& files) {
    testing_support::TempDir dir;
    dir.Write("Orvo.ini", files);
    return LoadRotatorSettings(dir.Path("Orvo.ini"));
}

TEST(LoadSettings, DefaultsWhenTheFileIsMissing) {
    testing_support::TempDir dir;
    const TRotatorSettings rotator = LoadRotatorSettings(dir.Path("Orvo.ini"));
    const TSettings& settings = rotator.Settings;
    EXPECT_EQ(settings.MailClient, "C:\\Internet\\Eudora.exe");
    EXPECT_EQ(settings.CmdLine, "");
    EXPECT_EQ(settings.SigFile, "C:\\Internet\\Signatur.pce");
    EXPECT_EQ(settings.Sig2File, "");
    EXPECT_EQ(settings.Time, 30);
    EXPECT_EQ(settings.Sigs, -1);
    EXPECT_FALSE(settings.Rev);
    EXPECT_TRUE(rotator.Auto);
    EXPECT_EQ(LoadSettings(dir.Path("Orvo.ini")), settings);
}

TEST(LoadSettings, ReadsEveryKeyAndTheLauncherAllButTime) {
    const std::string files =
        "[Files]\r\nMailClient=m.exe\r\nCmdLine=-a\r\nSigFile=s.txt\r\nSig2File=t.txt\r\nTime=5\r\nAuto=0\r\n"
        "Sigs=0x10\r\nRev=1\r\n[Header]\r\nh\r\n;\r\n";
    const TRotatorSettings rotator = LoadRotatorFrom(files);
    const TSettings& settings = rotator.Settings;
    EXPECT_EQ(settings.MailClient, "m.exe");
    EXPECT_EQ(settings.CmdLine, "-a");
    EXPECT_EQ(settings.SigFile, "s.txt");
    EXPECT_EQ(settings.Sig2File, "t.txt");
    EXPECT_EQ(settings.Time, 5);
    EXPECT_EQ(settings.Sigs, 16);
    EXPECT_TRUE(settings.Rev);
    EXPECT_FALSE(rotator.Auto);
    TSettings launcher = settings;
    launcher.Time = TSettings{}.Time;
    EXPECT_EQ(LoadFrom(files), launcher);
}

struct FlagCase {
    std::string value;
    bool autoRotation;
    bool rev;
};

class Flags : public testing::TestWithParam<FlagCase> {};

TEST_P(Flags, AreNumbersWithTheirOwnDefault) {
    std::string value = GetParam().value;
    TRotatorSettings rotator = LoadRotatorFrom("[Files]\r\nAuto=" + value + "\r\nRev=" + value + "\r\n");
    EXPECT_EQ(rotator.Auto, GetParam().autoRotation);
    EXPECT_EQ(rotator.Settings.Rev, GetParam().rev);
}

INSTANTIATE_TEST_SUITE_P(Values, Flags,
                         testing::Values(FlagCase{"0", false, false}, FlagCase{"1", true, true},
                                         FlagCase{"2", true, true}, FlagCase{"yes", true, false},
                                         FlagCase{"", true, false}, FlagCase{"$0", false, false}));

TEST(LoadSettings, NumbersThatDoNotConvertTakeTheirDefault) {
    TSettings settings = LoadRotatorFrom("[Files]\r\nTime=-$1\r\nSigs=10abc\r\n").Settings;
    EXPECT_EQ(settings.Time, 30);
    EXPECT_EQ(settings.Sigs, -1);
    EXPECT_EQ(LoadRotatorFrom("[Files]\r\nTime=$FFFFFFFF\r\n").Settings.Time, -1);
}

TEST(LoadSettings, TheLauncherLeavesTimeAlone) { EXPECT_EQ(LoadFrom("[Files]\r\nTime=5\r\n").Time, 30); }

// A path is kept whole, so that one too long is refused where it is used instead of being cut into the name of
// another file; the parameters are cut.
TEST(LoadSettings, PathsAreKeptWholeAndTheParametersCutTo255Characters) {
    std::string longName(300, 'n');
    TSettings settings = LoadFrom("[Files]\r\nSigFile=" + longName + "\r\nSig2File=" + longName +
                                  "\r\nMailClient=" + longName + "\r\nCmdLine=" + longName + "\r\n");
    EXPECT_EQ(settings.SigFile, longName);
    EXPECT_EQ(settings.Sig2File, longName);
    EXPECT_EQ(settings.MailClient, longName);
    EXPECT_EQ(settings.CmdLine, longName.substr(0, 255));
    EXPECT_TRUE(engine::IsTooLong(settings.SigFile));
    EXPECT_FALSE(engine::IsTooLong(longName.substr(0, 255)));
}

// The parameters of letters beyond ASCII are cut at 255 characters as the system counts them (UTF-16 units on
// Windows, bytes elsewhere), at the end of a whole letter: a letter of two units is never split in two either.
struct LetterCut {
    const char* name;
    std::string letter;
    std::size_t windowsUnits;  // the UTF-16 units Windows counts for the letter; elsewhere it counts its bytes
    int count;
};

class CmdLineOfLetters : public testing::TestWithParam<LetterCut> {};

TEST_P(CmdLineOfLetters, IsCutAtTheEndOfTheLastWholeLetterThatFits) {
    std::string letters;
    for (int i = 0; i < GetParam().count; ++i) {
        letters += GetParam().letter;
    }
    const std::string cmdLine = LoadFrom("[Files]\r\nCmdLine=" + letters + "\r\n").CmdLine;
#ifdef _WIN32
    const std::size_t unitsALetter = GetParam().windowsUnits;
#else
    const std::size_t unitsALetter = GetParam().letter.size();
#endif
    const std::size_t whole = std::min<std::size_t>(GetParam().count, 255 / unitsALetter);
    EXPECT_EQ(cmdLine.size(), whole * GetParam().letter.size()) << platform::TextLength(cmdLine) << " units";
    EXPECT_EQ(cmdLine, letters.substr(0, cmdLine.size()));
}

INSTANTIATE_TEST_SUITE_P(Letters, CmdLineOfLetters,
                         testing::Values(LetterCut{"TwoBytes", "\xC3\xA9", 1, 300},
                                         LetterCut{"ThreeBytes", "\xE2\x82\xAC", 1, 300},
                                         LetterCut{"FourBytesTwoUnits", "\xF0\x9F\x98\x80", 2, 150},
                                         LetterCut{"TwoBytesFewerThan255", "\xD0\x96", 1, 200}),
                         [](const testing::TestParamInfo<LetterCut>& info) { return info.param.name; });

TEST(SettingsPath, JoinsWithOneSeparator) {
    const std::string s(1, platform::PathSeparator());
    EXPECT_EQ(engine::SettingsPath("C:" + s + "Orvo"), "C:" + s + "Orvo" + s + "Orvo.ini");
    EXPECT_EQ(engine::SettingsPath("C:" + s), "C:" + s + "Orvo.ini");
    EXPECT_EQ(engine::SettingsPath(std::string(300, 'd')), std::string(300, 'd') + s + "Orvo.ini");
}

TEST(StartDirectory, IsTheWorkingDirectory) {
    testing_support::TempDir dir;
    testing_support::ScopedWorkingDirectory inDir(dir.Path());
    EXPECT_EQ(engine::SettingsPath(engine::TakeStartDirectory()), dir.Path("Orvo.ini"));
}

}  // namespace
