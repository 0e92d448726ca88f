// The user documentation against the programs: its example settings file is the one in examples/, the
// troubleshooting page quotes every message the programs can show, each exactly as they show it, and every
// release number it spells is the build's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "converter/ConverterMessages.h"
#include "engine/check/SettingsCheck.h"
#include "engine/forms/TemplateMessages.h"
#include "engine/model/EntryAttributes.h"
#include "engine/model/Messages.h"
#include "engine/model/Settings.h"
#include "engine/writing/TargetMessages.h"
#include "mailsetup/SetupTexts.h"
#include "orvo/Version.h"
#include "rotator/RotatorTexts.h"
#include "rotator/TrayIcon.h"
#include "support/TempDir.h"
#include "toolkit/Messages.h"

namespace {

const std::string kSource = ORVO_SOURCE_DIR;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The contents of every fenced block that opens with ```tag, lines joined by '\r' as the programs join them.
std::vector<std::string> FencedBlocks(const std::string& markdown, const std::string& tag, char separator) {
    std::vector<std::string> blocks;
    std::string::size_type at = 0;
    const std::string opening = "```" + tag + "\n";
    while ((at = markdown.find(opening, at)) != std::string::npos) {
        at += opening.size();
        std::string::size_type end = markdown.find("```", at);
        std::string block = markdown.substr(at, end - at);
        if (!block.empty() && block.back() == '\n') block.pop_back();
        for (char& c : block) {
            if (c == '\n') c = separator;
        }
        blocks.push_back(block);
        at = end;
    }
    return blocks;
}

std::string S(std::string_view text) { return std::string(text); }

// Every message box text of the three programs, with <number> and <path> where the program puts a value.
std::set<std::string> ProgramMessages() {
    using namespace std::string_literals;
    const std::string number = "<number>", path = "<path>", setting = "<setting>";
    return {
        S(engine::kSettingsNotFound),
        S(engine::kCannotWriteSignature),
        S(engine::kSettingsUtf16),
        S(engine::kIoErrorStart) + number + S(engine::kIoErrorReportTo) + S(engine::kSupportAddress) + ".",
        setting + S(engine::kIsSettingsFile),
        setting + S(engine::kTooLong),
        S(engine::kCannotStartStart) + path + S(engine::kCannotStartEnd),
        S(engine::kStartDirectoryUnreadable),
        setting + "=" + path + " " + S(engine::kTemplateUnreadable) + S(engine::kTemplateKeepsPrevious),
        setting + "=" + path + " " + S(engine::kTemplateNoMarker) + S(engine::kTemplateKeepsPrevious),
        setting + "=" + path + " " + S(engine::kTemplateNotText) + S(engine::kTemplateKeepsPrevious),
        setting + "=" + path + " " + S(engine::kTemplateTooLarge) + S(engine::kTemplateKeepsPrevious),
        setting + "=" + path + " " + S(engine::kTemplateTooManyMarkers) + S(engine::kTemplateKeepsPrevious),
        setting + "=" + path + " " + S(engine::kTemplateOtherCharset) + S(engine::kTemplateKeepsPrevious),
        setting + S(engine::kTargetIsATemplate) + setting + "=" + path + S(engine::kTargetIsATemplateEnd),
        setting + S(engine::kOutlookNoName),
        setting + S(engine::kOutlookNoFolder),
        setting + S(engine::kTargetControlCharacter),
        path + S(engine::kFileFailed) + S(engine::kIoErrorStart) + number + S(engine::kIoErrorReportTo) +
            S(engine::kSupportAddress) + ".",
        path + S(engine::kPreviousInTheWay),
        path + S(engine::kSetFileOtherName),
        S(toolkit::kCannotOpenFile) + path + ".",
        S(toolkit::kMemoTooLarge) + ".",
        S(toolkit::kCannotCreateWindow) + ".",
        S(toolkit::kCannotCreateEvent) + ".",
        S(toolkit::kCannotCreateThread) + " " + number + ".",
        S(toolkit::kLastResortStart) + "EOutOfResources" + S(toolkit::kLastResortModule) + "rotator.exe.\r" +
            S(rotator::kCannotCreateIcon) + ".",
        S(rotator::kDocumentationIn) + path + S(rotator::kDocumentationOpenWith),
        S(converter::kConversionComplete),
        S(converter::kLegacyNotFound),
        S(converter::kLegacyNotReadable) + S(converter::kErrorNumberStart) + number,
        S(converter::kCannotCreateStart) + path + S(converter::kPathEnd) + S(converter::kErrorNumberStart) + number +
            S(converter::kNothingConverted),
        S(converter::kCannotWriteStart) + path + S(converter::kPathEnd) + S(converter::kErrorNumberStart) + number +
            S(converter::kNothingConverted),
        S(converter::kNotLegacyData),
        S(converter::kTextsNotReadableStart) + path + S(converter::kPathEnd) + S(converter::kErrorNumberStart) +
            number + S(converter::kNothingConverted),
        S(converter::kNoTextsStart) + path + S(converter::kNoTextsEnd),
        S(converter::kImportComplete),
        S(converter::kUsageStart) + S(converter::kDefaultProgramName) + S(converter::kUsageOptions),
        S(converter::kUnhandledErrorStart) + S(converter::kInOutErrorKind) + S(converter::kUnhandledErrorWhere) +
            S(converter::kUnableToWriteSettings) + ".",
        S(converter::kUnhandledErrorStart) + S(converter::kOutOfMemoryKind) + S(converter::kUnhandledErrorWhere) +
            S(converter::kOutOfMemory) + ".",
    };
}

TEST(Docs, QuoteTheExampleSettingsFileItself) {
    std::vector<std::string> blocks = FencedBlocks(ReadFile(kSource + "/docs/settings-file.md"), "ini", '\n');
    ASSERT_EQ(blocks.size(), 1u);
    std::string example = ReadFile(kSource + "/examples/Orvo.ini");
    std::string withoutCarriageReturns;
    for (char c : example) {
        if (c != '\r') withoutCarriageReturns.push_back(c);
    }
    EXPECT_EQ(blocks[0] + "\n", withoutCarriageReturns);
}

TEST(Docs, TheDrawExampleHoldsNothingTheCheckWouldReport) {
    std::vector<std::string> blocks = FencedBlocks(ReadFile(kSource + "/docs/settings-file.md"), "text", '\n');
    ASSERT_FALSE(blocks.empty());
    std::string example;
    for (char c : blocks[0] + "\n") {
        if (c == '\n') example.push_back('\r');
        example.push_back(c);
    }
    testing_support::TempDir dir;
    dir.Write("Orvo.ini", example);
    // Only what depends on the machine: the Windows paths of the example name nothing here.
    for (const engine::Finding& finding : engine::CheckSettingsFile(dir.Path("Orvo.ini"))) {
        EXPECT_TRUE(finding.text.find("MailClient names no file") == 0 ||
                    finding.text.find("names a file in a folder that does not exist") != std::string::npos)
            << finding.line << ": " << finding.text;
    }
    EXPECT_EQ(engine::LoadSettings(dir.Path("Orvo.ini")).Draw, "Shuffle");
}

// The attribute values the settings page gives as not understood are each one the parser refuses.
TEST(Docs, TheAttributeValuesNotUnderstoodAreRefused) {
    const std::string page = ReadFile(kSource + "/docs/settings-file.md");
    const std::string::size_type start = page.find("An attribute with a value that is not understood (");
    ASSERT_NE(start, std::string::npos);
    const std::string list = page.substr(start, page.find(')', start) - start);
    const std::regex quoted("`([^`]+)`");
    int values = 0;
    for (std::sregex_iterator it(list.begin(), list.end(), quoted), end; it != end; ++it, ++values) {
        const engine::ParsedAttributes parsed = engine::ParseAttributes(";" + (*it)[1].str());
        EXPECT_EQ(parsed.problems.size(), 1u) << (*it)[1];
        EXPECT_TRUE(parsed.known.empty()) << (*it)[1];
    }
    EXPECT_GE(values, 3);
}

TEST(Docs, TroubleshootingQuotesEveryMessageExactly) {
    std::vector<std::string> quoted = FencedBlocks(ReadFile(kSource + "/docs/troubleshooting.md"), "text", '\r');
    const std::set<std::string> messages = ProgramMessages();
    for (const std::string& block : quoted) {
        EXPECT_TRUE(messages.count(block)) << "not a message of the programs: " << block;
    }
    for (const std::string& message : messages) {
        EXPECT_EQ(std::count(quoted.begin(), quoted.end(), message), 1) << "not quoted once: " << message;
    }
}

// Blanks and line ends run together, as a paragraph wraps a text.
std::string OneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || (!line.empty() && line.back() != ' ')) {
            line += blank ? ' ' : c;
        }
    }
    return line.ends_with(' ') ? line.substr(0, line.size() - 1) : line;
}

TEST(Docs, TheSetupPageQuotesEveryTextOfTheSetup) {
    const std::string page = OneLine(ReadFile(kSource + "/docs/setup.md"));
    const std::vector<std::string> texts{
        S(mailsetup::kBlockBegin),
        S(mailsetup::kBlockEnd),
        S(mailsetup::kRecordName),
        S(mailsetup::kSetupHeading),
        S(mailsetup::kNothingToChange),
        S(mailsetup::kWhy),
        S(mailsetup::kAsk) + "mutt" + S(mailsetup::kAskEnd),
        S(mailsetup::kChanged),
        S(mailsetup::kBackupOf),
        S(mailsetup::kAlreadySo),
        S(mailsetup::kNotSure),
        S(mailsetup::kThunderbirdRuns),
        S(mailsetup::kNoTerminal),
        S(mailsetup::kFolderInTheWay),
        S(mailsetup::kHardLinked),
        S(mailsetup::kThunderbirdRunsUndo),
        S(mailsetup::kNoValues),
        S(mailsetup::kBlockGone),
        S(mailsetup::kCopyStays),
        S(mailsetup::kAfterHeading),
        S(mailsetup::kChangedSince) + "FILE" + S(mailsetup::kChangedSinceEnd),
        S(mailsetup::kLeft),
        S(mailsetup::kCreated),
        S(mailsetup::kCannotWrite) + "REASON" + S(mailsetup::kCannotWriteEnd) + "FILE",
        S(mailsetup::kClawsRuns),
        S(mailsetup::kOutlookRuns),
        S(mailsetup::kByHand),
        S(mailsetup::kNoSettings),
        S(mailsetup::kNothingToUndo),
        S(mailsetup::kRestored),
        S(mailsetup::kRemoved),
        S(mailsetup::kValuesBack),
        S(mailsetup::kBrokenRecord),
        S(mailsetup::kMailClientsItem),
        S(mailsetup::kWindowCaption),
        S(mailsetup::kNothingToApply),
        S(mailsetup::kUndoItem) + "mutt:",
        S(mailsetup::kOfferTitle),
        S(mailsetup::kOfferBody),
        S(mailsetup::kOfferAction),
    };
    for (const std::string& text : texts) {
        const std::string wanted = OneLine(text.substr(text.find_first_not_of(' ')));
        EXPECT_NE(page.find(wanted), std::string::npos) << wanted;
    }
}

TEST(Docs, SpellTheReleaseNumberOfTheBuild) {
    // As captions, the about window and the package's name spell it: "Orvo95 <number>", "Orvo95+ v<number>",
    // "Orvo95+ version <number>", "Orvo95-<number>-win32.zip".
    const std::regex release(R"(Orvo95(?: |\+ v|\+ version |-)(\d+\.\d+))");
    std::vector<std::filesystem::path> pages{kSource + "/README.md", kSource + "/resources/package-README.txt"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource + "/docs")) {
        if (entry.path().extension() == ".md") {
            pages.push_back(entry.path());
        }
    }
    int spelt = 0;
    for (const auto& page : pages) {
        const std::string text = ReadFile(page.string());
        for (std::sregex_iterator found(text.begin(), text.end(), release), end; found != end; ++found) {
            EXPECT_EQ((*found)[1].str(), ORVO_VERSION) << page << ": " << found->str();
            ++spelt;
        }
    }
    EXPECT_GT(spelt, 0) << "no page spells the release number";
}

}  // namespace
