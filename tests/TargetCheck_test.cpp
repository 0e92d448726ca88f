// The check of the newer targets over real files: sets without their target, targets without entries, Outlook's
// folder, templates and charsets, each found at the line of its key or entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/check/SettingsCheck.h"
#include "platform/System.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

struct Expected {
    std::size_t line;
    std::string part;  // a piece of the finding's text
};

struct TargetCheckCase {
    const char* name;
    std::string files;                                        // the [Files] lines after MailClient, CR LF each
    std::string body;                                         // the [Body] lines after its section line
    std::vector<std::pair<std::string, std::string>> others;  // files beside Orvo.ini
    std::vector<Expected> findings;
};

// [Files] is lines 1 and 2 and then the case's keys; the header follows them.
std::string SettingsOf(const TargetCheckCase& c) {
    return "[Files]\r\nMailClient=Orvo.ini\r\n" + c.files + "[Header]\r\n-- \r\nJ\xC3\xB6rg\r\n;\r\n[Body]\r\n" +
           c.body;
}

class TargetChecks : public testing::TestWithParam<TargetCheckCase> {};

TEST_P(TargetChecks, FindEachAtItsLine) {
    TempDir dir;
    testing_support::ScopedWorkingDirectory inDir(dir.Path());
    dir.Write("Orvo.ini", SettingsOf(GetParam()));
    for (const auto& [name, contents] : GetParam().others) {
        if (name.back() == '/') {
            std::filesystem::create_directories(dir.Path(name));
        } else {
            dir.Write(name, contents);
        }
    }
    const std::vector<engine::Finding> found = engine::CheckSettingsFile(dir.Path("Orvo.ini"));
    const std::string report = engine::CheckReport("Orvo.ini", found);
    EXPECT_EQ(found.size(), GetParam().findings.size()) << report;
    for (const Expected& expected : GetParam().findings) {
        bool seen = false;
        for (const engine::Finding& finding : found) {
            seen = seen || (finding.line == expected.line && finding.text.find(expected.part) != std::string::npos);
        }
        EXPECT_TRUE(seen) << "line " << expected.line << ": " << expected.part << "\nin\n" << report;
    }
}

const std::string kSep(1, platform::PathSeparator());
const std::string kNoFolder = std::string(kSep == "/" ? "/" : "C:\\") + "orvo-no-such-folder" + kSep;
// Images 0.png to count-1.png, none of them there.
std::string ImagesNamed(int count) {
    std::string images;
    for (int i = 0; i < count; ++i) {
        images += "<img src=" + std::to_string(i) + ".png>";
    }
    return images;
}

std::vector<Expected> MissingImages(std::size_t line, int named, int more) {
    std::vector<Expected> findings;
    for (int i = 0; i < named; ++i) {
        findings.push_back(
            {line, "Sig3Template=t.htm names an image that is not there: " + std::to_string(i) + ".png"});
    }
    findings.push_back({line, "Sig3Template=t.htm names " + std::to_string(more) + " more images that are not there"});
    return findings;
}

// U+4E00 to U+4E95, none of them in the ANSI code page.
const std::string kHundredAndFiftyLetters = [] {
    std::string letters;
    for (char32_t letter = 0x4E00; letter < 0x4E00 + 150; ++letter) {
        letters += static_cast<char>(0xE0 | (letter >> 12));
        letters += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
        letters += static_cast<char>(0x80 | (letter & 0x3F));
    }
    return letters;
}();
const std::string kTemplate = "<p><span>{{en</span>try}}</p><img src=\"Mine_files/image001.png\">";

INSTANTIATE_TEST_SUITE_P(
    Targets, TargetChecks,
    testing::Values(
        TargetCheckCase{"SoundTargetsHaveNothing",
                        "SigFile=a.txt\r\nSig3File=b.htm\r\nSig4File=c.txt\r\nSig4Charset=utf-16\r\nDraw=Weighted\r\n"
                        "HtmlTemplate=Mine.htm\r\n",
                        ";for=3\r\nThree \xE6\x97\xA5\r\n;for=4\r\nFour\r\n;for=1\r\nOne\r\n;\r\n",
                        {{"Mine.htm", kTemplate}, {"Mine_files/", ""}, {"Mine_files/image001.png", "png"}},
                        {}},
        // Every run refuses these; the check names each, by the same test of the file.
        TargetCheckCase{"TargetsThatNameTheSettingsFile",
                        "SigFile=." + kSep + "Orvo.ini\r\nSig3File=Orvo.ini\r\n",
                        ";\r\nOne\r\n;\r\n",
                        {},
                        {{3, "SigFile names Orvo.ini itself"}, {4, "Sig3File names Orvo.ini itself"}}},
        TargetCheckCase{
            "SettingsFileInAnotherLetterCase",
            "SigFile=a.txt\r\nSig3File=ORVO.INI\r\n",
            ";\r\nOne\r\n;\r\n",
            {},
            kSep == "\\" ? std::vector<Expected>{{4, "Sig3File names Orvo.ini itself"}} : std::vector<Expected>{}},
        TargetCheckCase{"EntryForATargetThatIsNotSet",
                        "SigFile=a.txt\r\nDraw=Shuffle\r\n",
                        ";\r\nAny\r\n;for=5\r\nFive\r\n;\r\n",
                        {},
                        {{12, "for=5 names target Sig5File"}}},
        TargetCheckCase{"TargetWithoutAnEntry",
                        "SigFile=a.txt\r\nSig3File=c.txt\r\nDraw=Weighted\r\n",
                        ";for=1\r\nOne\r\n;\r\n",
                        {},
                        {{4, "Sig3File has no entry it may receive"}}},
        TargetCheckCase{"NewerTargetInAMissingFolder",
                        "SigFile=a.txt\r\nSig7File=nowhere" + kSep + "c.htm\r\n",
                        ";\r\nOne\r\n;\r\n",
                        {},
                        {{4, "Sig7File names a file in a folder that does not exist"}}},
        TargetCheckCase{"OutlookFolderMissing",
                        "SigFile=a.txt\r\nSig3File=outlook:" + std::string(kSep == "/" ? "/" : "C:\\") +
                            "orvo-no-such-folder" + kSep + "Mine\r\n",
                        ";\r\nOne\r\n;\r\n",
                        {},
                        {{4, "Outlook's Signatures folder does not exist"}}},
        TargetCheckCase{"OutlookWithoutName",
                        "SigFile=a.txt\r\nSig3File=outlook:sigs" + kSep + "Mine\r\n",
                        ";\r\nOne\r\n;\r\n",
                        {},
                        {{4, "names no Outlook signature"}}},
        TargetCheckCase{"TemplateWithoutMarkerOrImage",
                        "SigFile=a.txt\r\nSig3File=b.htm\r\nSig3Template=plain.htm\r\nSig4File=c.htm\r\n"
                        "Sig4Template=Mine.htm\r\n",
                        ";\r\nOne\r\n;\r\n",
                        {{"plain.htm", "<p>Ann</p>"}, {"Mine.htm", kTemplate}},
                        {{5, "Sig3Template=plain.htm has neither {{entry}} nor {{header}}"},
                         {7, "names an image that is not there: Mine_files/image001.png"}}},
        // The file that HTML reads the address as.
        TargetCheckCase{"ImageAddressWithACharacterReference",
                        "SigFile=a.txt\r\nSig3File=b.htm\r\nSig3Template=t.htm\r\n",
                        ";\r\nOne\r\n;\r\n",
                        {{"t.htm", "<p>{{entry}}<img src=\"x&amp;y.png\"><img src='&#122;.png'></p>"},
                         {"x&y.png", "png"},
                         {"z.png", "png"}},
                        {}},
        // Each missing image once, and no more than twenty of them by name.
        TargetCheckCase{"ManyMissingImages",
                        "SigFile=a.txt\r\nSig3File=b.htm\r\nSig3Template=t.htm\r\n",
                        ";\r\nOne\r\n;\r\n",
                        {{"t.htm", "<p>{{entry}}</p>" + ImagesNamed(25) + ImagesNamed(25)}},
                        MissingImages(5, 20, 5)},
        TargetCheckCase{"MissingTemplate",
                        "SigFile=a.txt\r\nSig3File=b.htm\r\nHtmlTemplate=gone.htm\r\n",
                        ";\r\nOne\r\n;\r\n",
                        {},
                        {{5, "HtmlTemplate=gone.htm cannot be read"}}},
        TargetCheckCase{"CharsetThatLosesLetters",
                        "SigFile=a.txt\r\nSigCharset=ansi\r\n",
                        ";\r\n5 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xE6\x97\xA5\r\n;\r\n",
                        {},
                        {{4,
                          "SigCharset=ansi cannot hold these letters of the texts, which are written as ?: "
                          "\xE6\x97\xA5 \xE6\x9C\xAC"}}},
        // The stray Windows-1252 byte is read with its own entry only: the arrow of the other is still lost.
        TargetCheckCase{"CharsetLossBesideAnEntryInWindows1252",
                        "SigFile=a.txt\r\nSig1Charset=ansi\r\n",
                        ";\r\nCaf\xE9\r\n;\r\n\xE2\x86\x92 arrow\r\n;\r\n",
                        {},
                        {{4,
                          "Sig1Charset=ansi cannot hold these letters of the texts, which are written as ?: "
                          "\xE2\x86\x92"},
                         {11, "not valid UTF-8"}}},
        TargetCheckCase{"OutlookPlainTextLosesNothingByDefault",
                        "SigFile=a.txt\r\nSig3File=outlook:" + kNoFolder + "Mine\r\nSig4File=outlook:" + kNoFolder +
                            "Mine2\r\nSig4Charset=ansi\r\n",
                        ";\r\n\xC5\x81ukasz \xD0\x96\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2 \xE6\x97\xA5\r\n;\r\n",
                        {},
                        {{4, "does not exist"},
                         {5, "does not exist"},
                         {6,
                          "Sig4Charset=ansi cannot hold these letters of the texts, which are written as ?: "
                          "\xC5\x81 \xD0\x96 \xD1\x83 \xD0\xBA \xD0\xBE \xD0\xB2 \xE6\x97\xA5"}}},
        TargetCheckCase{"CharsetLossOnlyFromEntriesTheTargetMayReceive",
                        "SigFile=a.txt\r\nSig3File=c.txt\r\nSig3Charset=ansi\r\nDraw=Weighted\r\n",
                        ";for=3\r\nThree \xE2\x82\xAC\r\n;for=1\r\nOne \xE6\x97\xA5\r\n;\r\n",
                        {},
                        {}},
        TargetCheckCase{"TargetValuesWithControlCharacters",
                        "SigFile=a.txt\r\nSig3File=" + std::string("\0\0c.txt", 7) + "\r\nSig4File=outlook:Mi\tne\r\n",
                        ";\r\nOne\r\n;\r\n",
                        {},
                        {{4, "Sig3File holds a control character"}, {5, "Sig4File holds a control character"}}},
        // Each letter named where it first stands in the file, whichever target's entry holds it.
        TargetCheckCase{"LostLettersInTheirFileOrder",
                        "SigFile=a.txt\r\nSigCharset=ansi\r\nDraw=Weighted\r\n",
                        ";for=1\r\n\xD0\x9F\r\n;\r\n\xC5\x81 \xC5\xBA \xD0\x9F\r\n;\r\n",
                        {},
                        {{4,
                          "SigCharset=ansi cannot hold these letters of the texts, which are written as ?: "
                          "\xD0\x9F \xC5\x81 \xC5\xBA"}}},
        TargetCheckCase{"ManyLostLettersAreCounted",
                        "SigFile=a.txt\r\nSigCharset=ansi\r\n",
                        ";\r\n" + kHundredAndFiftyLetters + "\r\n;\r\n",
                        {},
                        {{4, "\xE4\xB9\xA2 \xE4\xB9\xA3 and 50 more"}, {11, "450 characters long"}}},
        TargetCheckCase{"UnknownCharset",
                        "SigFile=a.txt\r\nSig2File=b.txt\r\nSig2Charset=latin1\r\n",
                        ";\r\nOne\r\n;\r\n",
                        {},
                        {{5, "Sig2Charset=latin1 names no charset"}}}),
    [](const testing::TestParamInfo<TargetCheckCase>& info) { return std::string(info.param.name); });

}  // namespace

// A file of an Outlook set with a second name is one the writer refuses to part from it: the check names it at the
// target's key, and finds nothing once the other name is gone.
TEST(TargetCheck, NamesAFileOfAnOutlookSetThatHasAnotherName) {
    TempDir dir;
    testing_support::ScopedWorkingDirectory inDir(dir.Path());
    std::filesystem::create_directory(dir.Path("sigs"));
    for (const char* file : {"sigs/Mine.htm", "sigs/Mine.rtf", "sigs/Mine.txt"}) {
        dir.Write(file, "previous");
    }
    std::filesystem::create_hard_link(dir.Path("sigs/Mine.txt"), dir.Path("backup"));
    dir.Write("Orvo.ini", "[Files]\r\nMailClient=Orvo.ini\r\nSigFile=a.txt\r\nSig3File=outlook:" + dir.Path("sigs") +
                              kSep + "Mine\r\n[Header]\r\n-- \r\n;\r\n[Body]\r\n;\r\nOne\r\n;\r\n");
    std::vector<engine::Finding> found = engine::CheckSettingsFile(dir.Path("Orvo.ini"));
    ASSERT_EQ(found.size(), 1u) << engine::CheckReport("Orvo.ini", found);
    EXPECT_EQ(found[0].line, 4u);
    EXPECT_NE(found[0].text.find("Mine.txt has another name"), std::string::npos) << found[0].text;
    std::filesystem::remove(dir.Path("backup"));
    found = engine::CheckSettingsFile(dir.Path("Orvo.ini"));
    EXPECT_TRUE(found.empty()) << engine::CheckReport("Orvo.ini", found);
}
