// The settings check over real files: each kind of surprise found at its line, and nothing in a sound file.
#include "engine/check/SettingsCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/LineEnds.h"
#include "platform/System.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

// Lines joined by CR LF, each closed by one.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// A sound file: the mail client is the settings file itself, which is surely there.
const std::vector<std::string> kFiles = {"[Files]", "MailClient=Orvo.ini", "SigFile=sig.txt", "Sigs=2"};
const std::vector<std::string> kHeader = {"[Header]", "-- ", "Ann Example", ";"};
const std::vector<std::string> kBody = {"[Body]", ";", "One", ";", "Two", ";"};

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct Expected {
    std::size_t line;
    std::string part;  // a piece of the finding's text
};

struct CheckCase {
    const char* name;
    std::string file;
    std::vector<Expected> findings;
    bool exactly = true;  // false: these among others that depend on the machine (defaults of missing keys)
};

class Checks : public testing::TestWithParam<CheckCase> {};

TEST_P(Checks, FindWhatWouldSurpriseTheUserAtItsLine) {
    TempDir dir;
    testing_support::ScopedWorkingDirectory inDir(dir.Path());
    dir.Write("Orvo.ini", GetParam().file);
    const std::vector<engine::Finding> found = engine::CheckSettingsFile(dir.Path("Orvo.ini"));
    const std::string report = engine::CheckReport("Orvo.ini", found);
    if (GetParam().exactly) {
        EXPECT_EQ(found.size(), GetParam().findings.size()) << report;
    }
    for (const Expected& expected : GetParam().findings) {
        bool seen = false;
        for (const engine::Finding& finding : found) {
            seen = seen || (finding.line == expected.line && finding.text.find(expected.part) != std::string::npos);
        }
        EXPECT_TRUE(seen) << "line " << expected.line << ": " << expected.part << "\nin\n" << report;
    }
}

std::vector<std::string> With(std::vector<std::string> lines, std::size_t at, const std::string& line) {
    lines.insert(lines.begin() + at, line);
    return lines;
}

std::vector<std::string> Replaced(std::vector<std::string> lines, std::size_t at, const std::string& line) {
    lines[at] = line;
    return lines;
}

const std::string kSound = Lines(Join({kFiles, kHeader, kBody}));
const bool kWindowsLineEnds = !platform::TextLineRules().lineFeedEndsLine;
const std::string kNoFolder = std::string("nowhere") + platform::PathSeparator() + "sig.txt";

INSTANTIATE_TEST_SUITE_P(
    Files, Checks,
    testing::Values(
        CheckCase{"SoundFileHasNothing", kSound, {}},
        CheckCase{"CarriageReturnsAloneAreFine",
                  "[Files]\rMailClient=Orvo.ini\rSigFile=sig.txt\rSigs=1\r[Header]\r-- \r;\r[Body]\r;\rA\r;\r",
                  {}},
        CheckCase{"NoFilesSection", Lines(Join({kHeader, kBody})), {{0, "no [Files] section"}}, false},
        CheckCase{"NoHeaderSection", Lines(Join({kFiles, kBody})), {{0, "no [Header] section line"}}},
        CheckCase{"NoBodySection", Lines(Join({Replaced(kFiles, 3, "Sigs=-1"), kHeader})), {{0, "no [Body]"}}},
        CheckCase{
            "SectionLineIndentedOrInOtherCase",
            Lines(Join({kFiles, Replaced(kHeader, 0, "[header]"), Replaced(kBody, 0, " [Body]"), {"[Body]", ";"}})),
            {{0, "no [Header]"},
             {5, "\"[header]\" is no section line"},
             {9, "\"[Body]\" is no section line"},
             {4, "Sigs=2 but the body holds 0"}}},
        CheckCase{"HeaderWithoutItsClosingLine",
                  Lines(Join({kFiles, {"[Header]", "-- ", "Ann"}, kBody})),
                  {{5, "no closing ; line"}, {4, "Sigs=2 but the body holds 0"}}},
        CheckCase{"HeaderWithoutSeparator",
                  Lines(Join({kFiles, Replaced(kHeader, 1, "Ann"), kBody})),
                  {{5, "no \"-- \" separator"}}},
        CheckCase{"SeparatorWithoutItsBlank",
                  Lines(Join({kFiles, Replaced(kHeader, 1, "--"), kBody})),
                  {{6, "without its trailing blank"}}},
        CheckCase{"SigsLarger",
                  Lines(Join({Replaced(kFiles, 3, "Sigs=$5"), kHeader, kBody})),
                  {{4, "Sigs=5 but the body holds 2 entries: draws beyond them give the header alone"}}},
        CheckCase{"SigsSmaller",
                  Lines(Join({Replaced(kFiles, 3, "sigs = 1"), kHeader, kBody})),
                  {{4, "entries after the first 1 are never drawn"}}},
        CheckCase{"SigsZeroDrawsTheFirst",
                  Lines(Join({Replaced(kFiles, 3, "Sigs=0"), kHeader, kBody})),
                  {{4, "after the first 1 are never"}}},
        CheckCase{
            "LongLineAndLongEntry",
            Lines(Join({kFiles, kHeader, {"[Body]", ";", std::string(81, 'x'), "2", "3", "4", "5", ";", "Two", ";"}})),
            {{11, "81 characters long"}, {10, "entry 1 is 5 lines long"}}},
        CheckCase{
            "EightyCharactersAreFine", Lines(Join({kFiles, Replaced(kHeader, 2, std::string(80, 'h')), kBody})), {}},
        CheckCase{"TargetFolderMissing",
                  Lines(Join({With(kFiles, 3, "Sig2File=" + kNoFolder), kHeader, kBody})),
                  {{4, "Sig2File names a file in a folder that does not exist: nowhere"}}},
        CheckCase{"MailClientMissing",
                  Lines(Join({Replaced(kFiles, 1, "MailClient=no-such-client"), kHeader, kBody})),
                  {{2, "MailClient names no file that is there: no-such-client"}}},
        CheckCase{"UnknownDrawValue",
                  Lines(Join({With(kFiles, 4, "Draw=Random"), kHeader, kBody})),
                  {{5, "Draw=Random is not known"}}},
        CheckCase{"AttributesWithoutDrawKey",
                  Lines(Join({kFiles, kHeader, Replaced(kBody, 1, "; weight=3 for=2 see=this")})),
                  {{10, "\"weight=3\" has no effect without a Draw key"}, {10, "\"for=2\" has no effect"}}},
        CheckCase{"AttributesNotUnderstood",
                  Lines(Join({With(kFiles, 4, "Draw=shuffle"), kHeader,
                              Replaced(Replaced(kBody, 1, "; wieght=3 dates=12-32"), 3, "; for=10 weight=2")})),
                  {{11, "unknown attribute \"wieght=3\""}, {11, "\"dates=12-32\" has a value"}, {13, "\"for=10\""}}},
        CheckCase{"AttributesOnTheLastLine",
                  Lines(Join({kFiles, kHeader, Replaced(kBody, 5, "; weight=2")})),
                  {{14, "belong to no entry"}}},
        CheckCase{// On Windows a line feed alone is text, and the whole file one line, to the writer; natively it ends
                  // a line. The profile reader ends a line at it everywhere, so the settings are used.
                  "UnixLineEnds", "[Files]\nMailClient=Orvo.ini\nSigFile=sig.txt\n[Header]\n-- \n;\n[Body]\n;\nA\n;\n",
                  kWindowsLineEnds ? std::vector<Expected>{{1, "line feed without a carriage return"},
                                                           {0, "no [Header]"},
                                                           {0, "no [Body]"}}
                                   : std::vector<Expected>{}},
        CheckCase{
            "LineFeedAloneAmongCrLf",
            "[Files]\r\nMailClient=Orvo.ini\r\nSigFile=sig.txt\r\n[Header]\r\n-- \n;\r\n[Body]\r\n;\r\nA\r\n;\r\n",
            {{5,
              kWindowsLineEnds ? "line feed without a carriage return" : "ends in LF alone, earlier lines in CR LF"}},
            false},
        CheckCase{"MixedLineEnds",
                  "[Files]\r\nMailClient=Orvo.ini\r\nSigFile=sig.txt\r\nSigs=1\r[Header]\r\n-- "
                  "\r\n;\r\n[Body]\r\n;\r\nA\r\n;\r\n",
                  {{4, "this line ends in CR alone, earlier lines in CR LF"}}},
        CheckCase{"InvalidUtf8InAUtf8File",
                  Lines(Join({kFiles, Replaced(kHeader, 2, "J\xC3\xBCrgen"), Replaced(kBody, 2, "caf\xE9")})),
                  {{11, "not valid UTF-8"}}},
        // The mark stands in front of the section line that the writer would lose with it if it were read as text.
        CheckCase{"Utf8WithItsMarkIsFine", "\xEF\xBB\xBF" + Lines(Join({kHeader, kFiles, kBody})), {}},
        CheckCase{"FilesInAHeaderText",
                  Lines(Join({{"[Header]", "-- "}, kFiles, {";"}, kBody})),
                  {{3, "the [Files] section stands in a header text"}}},
        CheckCase{"ByteThatIsNoWindows1252Character",
                  Lines(Join({kFiles, kHeader, Replaced(kBody, 2, "caf\xE9 \x81")})),
                  {{11, "holds byte 0x81"}}},
        // The check keeps only the start of a line, but counts the rest as it passes.
        CheckCase{"LineLongerThanTheCheckKeeps",
                  Lines(Join({kFiles, kHeader, Replaced(kBody, 2, std::string(70000, 'x'))})),
                  {{11, "70000 characters long"}}},
        CheckCase{"Utf16", std::string("\xFF\xFE[\0F\0", 6), {{0, "UTF-16"}}}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// A file of many entries too long: the first findings of the kind, then their count, so that memory stays flat.
TEST(CheckSettingsFile, ListsTheFirstFindingsOfAKindAndCountsTheRest) {
    std::vector<std::string> body = {"[Body]"};
    for (int entry = 0; entry < 150; ++entry) {
        body.insert(body.end(), {";", "1", "2", "3", "4", "5"});
    }
    body.push_back(";");
    TempDir dir;
    testing_support::ScopedWorkingDirectory inDir(dir.Path());
    dir.Write("Orvo.ini", Lines(Join({Replaced(kFiles, 3, "Sigs=150"), kHeader, body})));
    const std::vector<engine::Finding> found = engine::CheckSettingsFile(dir.Path("Orvo.ini"));
    ASSERT_EQ(found.size(), 101u) << engine::CheckReport("Orvo.ini", found);
    EXPECT_EQ(found[0], (engine::Finding{10, "entry 1 is 5 lines long: a signature should keep to 4 lines"}));
    EXPECT_EQ(found[99], (engine::Finding{604, "entry 100 is 5 lines long: a signature should keep to 4 lines"}));
    EXPECT_EQ(found[100], (engine::Finding{604, "and 50 more like the one before"}));
}

TEST(CheckReport, NamesTheFileAndTheLine) {
    EXPECT_EQ(engine::CheckReport("Orvo.ini", {{0, "whole"}, {7, "seven"}}), "Orvo.ini: whole\rOrvo.ini:7: seven");
    EXPECT_EQ(engine::CheckReport("Orvo.ini", {}), "Orvo.ini: nothing to report");
}

TEST(CheckSettingsFile, AFileThatCannotBeReadIsOneFinding) {
    TempDir dir;
    EXPECT_EQ(engine::CheckSettingsFile(dir.Path("Orvo.ini")),
              (std::vector<engine::Finding>{{0, "cannot be read (Windows error 2)"}}));
}

}  // namespace
