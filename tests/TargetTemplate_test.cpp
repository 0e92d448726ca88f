// A target's HTML template through the real launcher: a target that would write over a template is refused
// whatever path names it, the writer and the check judge a template by the same rules, a template of the largest
// size is filled in good time, and an HTML file target names the template's images by their file: addresses.
#include "engine/forms/TargetTemplate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/check/SettingsCheck.h"
#include "engine/forms/HtmlTemplate.h"
#include "engine/forms/TemplateMessages.h"
#include "support/LauncherSettings.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

using testing_support::ProgramPath;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::Warning;

const std::string kTexts = "[Header]\r\n-- \r\nAnn\r\n;\r\n[Body]\r\n;\r\nE1\r\n;\r\nE2\r\n;\r\n";
const std::string kFrame = "<table><tr><td><img src=\"logo.png\"></td><td>{{entry}}</td></tr></table>";

// keys that do not set SigFile get t1.txt as the first target.
std::string Files(const std::string& keys) {
    const std::string first = keys.starts_with("SigFile=") ? "" : "SigFile=t1.txt\r\n";
    return "[Files]\r\nMailClient=" + ProgramPath(ORVO_FAKE_MAIL_CLIENT) + "\r\n" + first + keys;
}

// A target and a template, spelt so that both are one file.
struct TemplateAsTargetCase {
    const char* name;
    const char* key;                          // the target's key, as the refusal names it
    std::string (*keys)(const TempDir& dir);  // the targets' and templates' keys; empty: no such spelling here
};

// The template's setting among keys (its one Template= line) and its file in the test's folder.
std::string TemplateSetting(const std::string& keys) {
    const std::size_t key = keys.rfind("\r\n", keys.find("Template=")) + 2;
    return keys.substr(key, keys.find("\r\n", key) - key);
}

const TemplateAsTargetCase kTemplatesAsTargets[] = {
    {"SameName", "Sig3File",
     [](const TempDir&) { return std::string("Sig3File=mine.html\r\nHtmlTemplate=mine.html\r\n"); }},
    {"ItsOwnTemplateKey", "Sig4File",
     [](const TempDir& dir) {
         return "Sig4File=mine.html\r\nSig4Template=" + ProgramPath(dir.Path("mine.html")) + "\r\n";
     }},
    {"ThroughAFolderAndBack", "Sig3File",
     [](const TempDir& dir) {
         std::filesystem::create_directory(dir.Path("sub"));
         return std::string("Sig3File=mine.html\r\nSig3Template=sub/../mine.html\r\n");
     }},
    {"ThroughALink", "Sig3File",
     [](const TempDir& dir) {
#ifdef _WIN32
         (void)dir;
         return std::string();
#else
         std::filesystem::create_symlink(dir.Path("mine.html"), dir.Path("link.html"));
         return std::string("Sig3File=link.html\r\nSig3Template=mine.html\r\n");
#endif
     }},
    {"InAnotherLetterCase", "Sig3File",
     [](const TempDir& dir) {
         (void)dir;
#ifdef _WIN32
         return std::string("Sig3File=MINE.HTML\r\nSig3Template=mine.html\r\n");
#else
         return std::string();
#endif
     }},
    {"OutlookSetWhoseHtmIsTheTemplate", "Sig5File",
     [](const TempDir& dir) {
         return "Sig5File=outlook:" + ProgramPath(dir.Path("mine")) + "\r\nSig5Template=mine.htm\r\n";
     }},
    {"AnotherTargetsTemplate", "Sig3File",
     [](const TempDir&) {
         return std::string("Sig3File=mine.html\r\nSig4File=four.html\r\nSig4Template=mine.html\r\n");
     }},
    // A template that no HTML target is filled from is the user's file all the same.
    {"TheTextTargetOverAnUnusedTemplate", "SigFile",
     [](const TempDir&) { return std::string("SigFile=mine.html\r\nHtmlTemplate=mine.html\r\n"); }},
    {"TheAlternateOverTheTemplateOfNoTarget", "Sig2File",
     [](const TempDir&) { return std::string("Sig2File=mine.html\r\nSig3Template=mine.html\r\n"); }},
    // The writer's own working files: a replacement left beside a target is moved into place, a set's previous
    // file keeps the second name while the set is replaced.
    {"TheTargetsReplacementFile", "Sig3File",
     [](const TempDir&) { return std::string("Sig3File=a.html\r\nSig3Template=a.html.orvo-new\r\n"); }},
    {"AnOutlookFilesReplacementFile", "Sig3File",
     [](const TempDir& dir) {
         return "Sig3File=outlook:" + ProgramPath(dir.Path("O")) + "\r\nSig3Template=O.htm.orvo-new\r\n";
     }},
    {"ASetsPreviousFileName", "Sig3File",
     [](const TempDir& dir) {
         return "Sig3File=outlook:" + ProgramPath(dir.Path("O")) + "\r\nSig3Template=O.txt.orvo-old\r\n";
     }},
};

class TemplateAsTarget : public testing::TestWithParam<TemplateAsTargetCase> {};

TEST_P(TemplateAsTarget, IsRefusedAndNamedByTheCheckWhileTheTemplateStaysByteForByte) {
    TempDir dir;
    const std::string keys = GetParam().keys(dir);
    if (keys.empty()) {
        GTEST_SKIP() << "no such spelling on this platform";
    }
    const std::string setting = TemplateSetting(keys);
    const std::string templateName = setting.substr(setting.find_last_of("=/\\") + 1);
    const std::string refused = GetParam().key + std::string(engine::kTargetIsATemplate) + TemplateSetting(keys);
    dir.Write(templateName, kFrame);
    dir.Write("Orvo.ini", Files(keys) + kTexts);
    for (int write = 0; write < 2; ++write) {
        const testing_support::ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path());
        EXPECT_EQ(result.boxes,
                  std::vector<testing_support::Box>{Warning(refused + std::string(engine::kTargetIsATemplateEnd))});
        EXPECT_EQ(dir.Read(templateName), kFrame);
        EXPECT_FALSE(dir.Exists("t1.txt"));
    }
    testing_support::ScopedWorkingDirectory inDir(dir.Path());
    bool named = false;
    for (const engine::Finding& finding : engine::CheckSettingsFile(dir.Path("Orvo.ini"))) {
        named = named || finding.text == refused + std::string(engine::kCheckTargetIsATemplateEnd);
    }
    EXPECT_TRUE(named);
}

INSTANTIATE_TEST_SUITE_P(Spellings, TemplateAsTarget, testing::ValuesIn(kTemplatesAsTargets),
                         [](const testing::TestParamInfo<TemplateAsTargetCase>& info) {
                             return std::string(info.param.name);
                         });

// A template at each of the writer's limits and just past it: the writer fills the one and names the other's
// fault, and the check says what the writer says.
std::string Padded(std::string frame, std::size_t size) {
    frame.resize(size, ' ');
    return frame;
}

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string all;
    for (std::size_t i = 0; i < times; ++i) {
        all += piece;
    }
    return all;
}

struct TemplateLimitCase {
    const char* name;
    std::string frame;
    engine::TemplateProblem problem;  // kNone: filled
};

class TemplateLimits : public testing::TestWithParam<TemplateLimitCase> {};

TEST_P(TemplateLimits, AreTheSameForTheWriterAndTheCheck) {
    TempDir dir;
    dir.Write("frame.html", GetParam().frame);
    dir.Write("Orvo.ini", Files("Sig3File=sig3.html\r\nSig3Template=frame.html\r\n") + kTexts);
    const bool refused = GetParam().problem != engine::TemplateProblem::kNone;
    const std::string warning = engine::TemplateWarning(GetParam().problem, "Sig3Template", "frame.html");
    const testing_support::ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path());
    EXPECT_EQ(result.boxes,
              refused ? std::vector<testing_support::Box>{Warning(warning)} : std::vector<testing_support::Box>{});
    EXPECT_EQ(dir.Exists("sig3.html"), !refused);
    testing_support::ScopedWorkingDirectory inDir(dir.Path());
    std::vector<std::string> said;
    for (const engine::Finding& finding : engine::CheckSettingsFile(dir.Path("Orvo.ini"))) {
        said.push_back(finding.text);
    }
    EXPECT_EQ(said, refused ? std::vector<std::string>{warning} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Limits, TemplateLimits,
    testing::Values(
        TemplateLimitCase{"LargestSize", Padded("<p>{{entry}}</p>", engine::kLargestTemplate),
                          engine::TemplateProblem::kNone},
        TemplateLimitCase{"OneByteMore", Padded("<p>{{entry}}</p>", engine::kLargestTemplate + 1),
                          engine::TemplateProblem::kTooLarge},
        TemplateLimitCase{"MostMarkers", Repeated("<p>{{entry}}</p>", engine::kMostMarkers),
                          engine::TemplateProblem::kNone},
        // Each marker copies the entry once more: a template of markers alone would make a signature of gigabytes.
        // Word on a Polish system: its letters are no Windows-1252 letters.
        TemplateLimitCase{
            "AnotherCharset",
            "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1250\"><p>{{entry}} \xB3</p>",
            engine::TemplateProblem::kOtherCharset},
        TemplateLimitCase{"Latin1Utf8AndNone",
                          "<meta charset=\"ISO-8859-1\"><meta charset=' UTF-8 '><meta charset=\"\"><p>{{entry}}</p>",
                          engine::TemplateProblem::kNone},
        TemplateLimitCase{"OneMarkerMore", Repeated("{{header}}", engine::kMostMarkers + 1),
                          engine::TemplateProblem::kTooManyMarkers}),
    [](const testing::TestParamInfo<TemplateLimitCase>& info) { return std::string(info.param.name); });

// The image of a template in a folder of the settings folder: the check finds it where the written signature's
// file: address names it.
TEST(TemplateRules, TheCheckFindsATemplatesImagesWhereTheWrittenSignatureNamesThem) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("frames"));
    dir.Write("frames/frame.html", kFrame);
    dir.Write("frames/logo.png", "png");
    dir.Write("Orvo.ini", Files("Sig3File=sig3.html\r\nSig3Template=frames/frame.html\r\n") + kTexts);
    ASSERT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).boxes, std::vector<testing_support::Box>{});
    EXPECT_NE(dir.Read("sig3.html").find("src=\"" + engine::FolderUrl(ProgramPath(dir.Path("frames"))) + "logo.png\""),
              std::string::npos)
        << dir.Read("sig3.html");
    testing_support::ScopedWorkingDirectory inDir(dir.Path());
    EXPECT_TRUE(engine::CheckSettingsFile(dir.Path("Orvo.ini")).empty());
    std::filesystem::remove(dir.Path("frames/logo.png"));
    const std::vector<engine::Finding> found = engine::CheckSettingsFile(dir.Path("Orvo.ini"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].text.find("logo.png"), std::string::npos) << found[0].text;
}

// A template named from the root without a drive (\\Users\\ann\\frame.html on Windows): its images' file: address
// carries the drive, which the path is on, so that it is a full address.
TEST(TemplateRules, ATemplateRootedWithoutADriveHasItsImagesNamedWithTheDrive) {
    TempDir dir;
    dir.Write("frame.html", kFrame);
    dir.Write("logo.png", "png");
    const std::string full = ProgramPath(dir.Path("frame.html"));
    const std::string rooted = full.size() > 1 && full[1] == ':' ? full.substr(2) : full;
    dir.Write("Orvo.ini", Files("Sig3File=sig3.html\r\nSig3Template=" + rooted + "\r\n") + kTexts);
    ASSERT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).boxes, std::vector<testing_support::Box>{});
    EXPECT_NE(dir.Read("sig3.html").find("src=\"" + engine::FolderUrl(ProgramPath(dir.Path())) + "logo.png\""),
              std::string::npos)
        << dir.Read("sig3.html");
}

// A template as large as any is scanned in one pass over it, however its markup is laid out: text full of < that
// opens nothing, an attribute whose quote is never closed, a comment that never ends, a script's escaped part
// that never ends, and a signature's markup
// with an image in every cell.
TEST(TemplateRules, ATemplateOfTheLargestSizeIsFilledInGoodTime) {
    const std::string lessThans = "<p>{{entry}}</p>" + std::string(engine::kLargestTemplate / 2, '<');
    const std::string openQuote = "<p>{{entry}}</p><img alt=\"" + std::string(engine::kLargestTemplate / 2, '<');
    const std::string openComment = "<p>{{entry}}</p><!--" + std::string(engine::kLargestTemplate / 2, '<');
    std::string openScript = "<p>{{entry}}</p><script><!--";
    while (openScript.size() < engine::kLargestTemplate - 100) {
        openScript += "<script></scrip-<!-";
    }
    std::string cells = "<table><tr><td>{{entry}}</td></tr>";
    while (cells.size() < engine::kLargestTemplate - 100) {
        cells += "<tr><td class=x><img src = \"logo.png\" alt='a > b'><span>Ann</span></td></tr>";
    }
    for (const std::string* html :
         std::vector<const std::string*>{&lessThans, &openQuote, &openComment, &openScript, &cells}) {
        // Each path a template takes: filled for a file, its images looked for by the check, printed in UTF-8.
        std::packaged_task<bool()> fill([html] {
            const engine::FilledTemplate filled = engine::FillTemplate(*html, "-- ", "E1", "file:///x/");
            engine::RelativeImages(*html);
            return filled.problem == engine::TemplateProblem::kNone &&
                   engine::PlanTemplate(*html, {}, true).problem == engine::TemplateProblem::kNone;
        });
        std::future<bool> filled = fill.get_future();
        std::thread(std::move(fill)).detach();
        // Far more than the pass takes on any machine the tests run on; a scan that restarts would take hours.
        if (filled.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "a template of " << html->size() << " bytes was not filled within 60 s";
            std::_Exit(1);
        }
        EXPECT_TRUE(filled.get());
    }
}

}  // namespace
