// The viewer's texts of the newer targets: what the launcher wrote, read back by the viewer's own readers, shows
// the header and the entry as a reader sees them, for each kind and charset.
#include "commands/TargetViews.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/ShownText.h"
#include "engine/model/Settings.h"
#include "engine/writing/SignatureWriter.h"
#include "platform/System.h"
#include "support/OtherPrograms.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

const std::string kHeader = "J\xC3\xB6rg & <S\xC3\xB6hne> \"q\"";
const std::string kEntry = "5 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 www.example.com";

TEST(TargetViews, ShowEachNewerTargetsNameKindAndTextAsItsReaderSeesIt) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("sigs"));
    const std::string sep(1, platform::PathSeparator());
    dir.Write("Orvo.ini", "[Files]\r\nSigFile=\r\nSig3File=" + dir.Path("s3.htm") + "\r\nSig4File=outlook:" +
                              dir.Path("sigs") + sep + "Mine\r\nSig4Charset=utf-16\r\nSig5File=" + dir.Path("s5.txt") +
                              "\r\nSig5Charset=utf-8-bom\r\nSig6File=" + dir.Path("s6.txt") + "\r\n[Header]\r\n" +
                              kHeader + "\r\n;\r\n[Body]\r\n;\r\n" + kEntry + "\r\n;\r\n");
    const engine::TSettings settings = engine::LoadSettings(dir.Path("Orvo.ini"));
    engine::SignatureWriter writer(settings, dir.Path("Orvo.ini"),
                                   {[] { return 0u; }, [](const std::string& message) { FAIL() << message; }, [] {}});
    // Before the first write each target says so; target 6 stays unwritten.
    EXPECT_EQ(commands::NewerTargetViews(dir.Path("Orvo.ini"), settings)[1].text,
              "Mine.htm:\n(not written yet)\nMine.rtf:\n(not written yet)\nMine.txt:\n(not written yet)\n");
    writer.WriteNewSignatures();
    std::filesystem::remove(dir.Path("s6.txt"));
    const std::string shown = kHeader + "\n" + kEntry + "\n";
    // Outlook's .txt is utf-16 here, its .htm windows-1252 with references, its .rtf \u escapes.
    const std::vector<commands::TargetView> expected{
        {"Sig3File, HTML: " + dir.Path("s3.htm"), shown},
        {"Sig4File, Outlook signature Mine: " + dir.Path("sigs"),
         "Mine.htm:\n" + shown + "Mine.rtf:\n" + shown + "Mine.txt:\n" + shown},
        {"Sig5File, text: " + dir.Path("s5.txt"), shown},
        {"Sig6File, text: " + dir.Path("s6.txt"), "(not written yet)\n"},
    };
    const std::vector<commands::TargetView> views = commands::NewerTargetViews(dir.Path("Orvo.ini"), settings);
    ASSERT_EQ(views.size(), expected.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(views[i].caption, expected[i].caption);
        EXPECT_EQ(views[i].text, expected[i].text) << views[i].caption;
    }
    EXPECT_EQ(commands::ViewsText({views[0], views[3]}),
              views[0].caption + "\n" + shown + "\n" + views[3].caption + "\n(not written yet)\n");
}

#ifdef _WIN32
// A target's file that another program holds sharing nothing is there but cannot be read: the view says so, with
// the file's name and the error, not that it was never written.
TEST(TargetViews, NameTheErrorOfAFileThatIsThereButCannotBeRead) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("sigs"));
    dir.Write("Orvo.ini", "[Files]\r\nSigFile=\r\nSig3File=outlook:" + dir.Path("sigs") + "\\Mine\r\n");
    dir.Write("sigs/Mine.htm", "<p>Ann</p>");
    dir.Write("sigs/Mine.rtf", "{\\rtf1 Ann\\par}");
    const testing_support::HeldFile held(dir.Path("sigs/Mine.txt"));
    ASSERT_TRUE(held.IsHeld());
    const std::vector<commands::TargetView> views =
        commands::NewerTargetViews(dir.Path("Orvo.ini"), engine::LoadSettings(dir.Path("Orvo.ini")));
    ASSERT_EQ(views.size(), 1u);
    const std::string& text = views[0].text;
    EXPECT_NE(text.find("Mine.htm:\nAnn\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Mine.txt:\n(cannot be read, error 32: "), std::string::npos) << text;
}
#endif

TEST(TargetViews, AreNoneForASettingsFileWithTwoTargets) {
    TempDir dir;
    dir.Write("Orvo.ini", "[Files]\r\nSigFile=a.txt\r\nSig2File=b.htm\r\n");
    EXPECT_TRUE(commands::NewerTargetViews(dir.Path("Orvo.ini"), engine::LoadSettings(dir.Path("Orvo.ini"))).empty());
}

struct ShownCase {
    const char* name;
    std::string (*reader)(std::string_view);
    std::string written;
    std::string shown;
};

class ShownTexts : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownTexts, AreWhatAReaderSees) { EXPECT_EQ(GetParam().reader(GetParam().written), GetParam().shown); }

// Markup from other writers than the programs: Word's signatures, and RTF as WordPad saves it.
INSTANTIATE_TEST_SUITE_P(
    Other, ShownTexts,
    testing::Values(
        ShownCase{"WordHtml", commands::ShownHtmlText,
                  "<html><head><style><!-- p {margin:0} --></style><title>x</title></head><body lang=DE>"
                  "<div class=WordSection1><p class=MsoNormal><span style='color:navy'>Gr\xFC\xDF</span>"
                  "<span>e,&nbsp;Ann</span></p>\r\n<p class=MsoNormal>line&#8239;2 &amp;\r\n more</p><!-- c -->"
                  "<table><tr><td>a</td><td>b</td></tr></table></div></body></html>",
                  "Gr\xC3\xBC\xC3\x9F"
                  "e,\xC2\xA0"
                  "Ann\nline\xE2\x80\xAF"
                  "2 & more\na b\n"},
        ShownCase{"WordPadRtf", commands::ShownRtfText,
                  "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}"
                  "{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1\\pard\\f0\\fs22\\lang1031 Gr\\'fc\\'dfe\\par\n"
                  "\\u8364?\\u-10179?\\u-8704? \\{x\\}\\par\n}",
                  "Gr\xC3\xBC\xC3\x9F"
                  "e\n\xE2\x82\xAC\xF0\x9F\x98\x80 {x}\n"},
        ShownCase{"Utf16Text", commands::ShownPlainText, std::string("\xFF\xFEJ\0\xFC\0\r\0\n\0", 10), "J\xC3\xBC\n"},
        ShownCase{"AnsiText", commands::ShownPlainText, "J\xFCrgen \x80\r\n", "J\xC3\xBCrgen \xE2\x82\xAC\n"}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

}  // namespace
