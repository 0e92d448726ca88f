// The newer targets end to end: the real launcher writes Sig3File to Sig9File beside SigFile and Sig2File, each
// with a draw of its own, in the kind its value names, and whole sets or nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/check/SettingsCheck.h"
#include "engine/forms/HtmlTemplate.h"
#include "engine/model/Messages.h"
#include "engine/writing/TargetMessages.h"
#include "platform/ErrorNumber.h"
#include "support/LauncherSettings.h"
#include "support/Links.h"
#include "support/OtherPrograms.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/WrittenLines.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "support/SignatureReaders.h"
#endif

namespace {

using testing_support::ProgramPath;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::Warning;
using testing_support::Written;

constexpr int kEntries = 12;

std::string Files(const std::string& keys) {
    return "[Files]\r\nMailClient=" + ProgramPath(ORVO_FAKE_MAIL_CLIENT) + "\r\n" + keys;
}

// "[Header]" with one line, and a body of entries "E1" ... "E<count>", each after a comment line of attributes.
std::string Texts(const std::vector<std::string>& attributes = {}) {
    std::string texts = "[Header]\r\n-- \r\nAnn\r\n;\r\n[Body]\r\n";
    for (int k = 1; k <= kEntries; ++k) {
        const std::size_t at = static_cast<std::size_t>(k - 1);
        texts += ";" + (at < attributes.size() ? attributes[at] : std::string()) + "\r\nE" + std::to_string(k) + "\r\n";
    }
    return texts + ";\r\n";
}

// The entry of a written text signature of header "-- ", "Ann"; empty when the signature is not such a one.
std::string EntryOf(const std::string& signature) {
    const std::string header = Written("-- \r\nAnn\r\n");
    const std::string lineEnd = Written("\r\n");
    if (signature.rfind(header, 0) != 0 || signature.size() < header.size() + lineEnd.size()) {
        return "";
    }
    return signature.substr(header.size(), signature.size() - header.size() - lineEnd.size());
}

std::string NineTextTargets() {
    std::string keys = "SigFile=t1.txt\r\nSig2File=t2.txt\r\n";
    for (int n = 3; n <= 9; ++n) {
        keys += "Sig" + std::to_string(n) + "File=t" + std::to_string(n) + ".txt\r\n";
    }
    return keys;
}

class NineTargets : public testing::TestWithParam<const char*> {};

TEST_P(NineTargets, GetNineDifferentEntriesFromOneWrite) {
    TempDir dir;
    dir.Write("Orvo.ini", Files(NineTextTargets() + GetParam()) + Texts());
    for (int write = 0; write < 3; ++write) {
        ASSERT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).exitCode, 0);
        std::set<std::string> entries;
        for (const char* target :
             {"t1.txt", "t2.txt", "t3.txt", "t4.txt", "t5.txt", "t6.txt", "t7.txt", "t8.txt", "t9.txt"}) {
            const std::string entry = EntryOf(dir.Read(target));
            EXPECT_FALSE(entry.empty()) << target;
            entries.insert(entry);
        }
        EXPECT_EQ(entries.size(), 9u) << "write " << write;
    }
}

INSTANTIATE_TEST_SUITE_P(Draws, NineTargets, testing::Values("", "Draw=Weighted\r\n", "Draw=Shuffle\r\n"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0   ? "TodaysDraw"
                                                : info.index == 1 ? "Weighted"
                                                                  : "Shuffle");
                         });

TEST(TargetSets, GiveEachTargetOnlyTheEntriesForIt) {
    TempDir dir;
    dir.Write("Orvo.ini", Files("SigFile=t1.txt\r\nSig3File=t3.txt\r\nSig9File=t9.txt\r\nDraw=Weighted\r\n") +
                              Texts({"for=3", "for=3", "for=1", "for=1 weight=2", "for=9", "for=2", "for=2", "for=2",
                                     "for=2", "for=2", "for=2", "for=2"}));
    std::set<std::string> third;
    // Enough writes that a fair draw misses one of the two entries for target 3 about once in ten million runs.
    for (int write = 0; write < 24; ++write) {
        ASSERT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).exitCode, 0);
        EXPECT_TRUE((std::set<std::string>{"E3", "E4"}.count(EntryOf(dir.Read("t1.txt")))));
        third.insert(EntryOf(dir.Read("t3.txt")));
        EXPECT_EQ(EntryOf(dir.Read("t9.txt")), "E5");
    }
    EXPECT_EQ(third, (std::set<std::string>{"E1", "E2"}));
}

// A settings file of about 100 MB, nearly all of it header text, with newer targets: the write ends, well within a
// generous time, with the whole signature in each target.
TEST(TargetSets, WriteTheWholeSignatureFromAHundredMegabyteSettingsFile) {
    TempDir dir;
    const std::string line = "Header line of a long header, long enough to take a while to write out\r\n";
    const std::size_t lines = 100 * 1024 * 1024 / line.size();
    {
        std::ofstream settings(dir.Path("Orvo.ini"), std::ios::binary);
        settings << Files("SigFile=t1.txt\r\nSig3File=t3.txt\r\nSig4File=t4.txt\r\nSigs=1\r\n") << "[Header]\r\n";
        for (std::size_t i = 0; i < lines; ++i) {
            settings << line;
        }
        settings << ";\r\n[Body]\r\n;\r\nEntry\r\n;\r\n";
    }
    const auto start = std::chrono::steady_clock::now();
    const testing_support::ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(2));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.boxes.empty());
    const std::uintmax_t whole = Written(line).size() * lines + Written("Entry\r\n").size();
    for (const char* target : {"t1.txt", "t3.txt", "t4.txt"}) {
        EXPECT_EQ(std::filesystem::file_size(dir.Path(target)), whole) << target;
    }
}

std::string OutlookValue(const TempDir& dir) { return "outlook:" + ProgramPath(dir.Path("sigs")) + "\\Mine"; }

TEST(OutlookTarget, WritesTheThreeFilesOfOneDrawAndAnHtmlTargetItsDocument) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("sigs"));
    dir.Write("Orvo.ini", Files("SigFile=\r\nSig3File=sig.htm\r\nSig4File=" + OutlookValue(dir) + "\r\n") + Texts());
    ASSERT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).exitCode, 0);
    const std::string text = dir.Read("sigs/Mine.txt");
    const std::string entry = EntryOf(text);
    ASSERT_FALSE(entry.empty()) << text;
    EXPECT_NE(dir.Read("sigs/Mine.htm").find(">" + entry + "<"), std::string::npos);
    EXPECT_NE(dir.Read("sigs/Mine.rtf").find(entry + "\\par"), std::string::npos);
    EXPECT_EQ(dir.Read("sigs/Mine.rtf").rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(dir.Read("sig.htm").find("</html>"), std::string::npos);
    EXPECT_FALSE(dir.Exists("sigs/Mine.txt" + std::string(engine::kReplacementSuffix)));
}

// What keeps the files of a set from being written: a folder in the way of the file beside one of them, which
// leaves no file to be made there, one of them held by a program that shares nothing, and a file of the user's
// under the name the set keeps a previous file by.
struct SetObstacle {
    const char* name;
    const char* folderInTheWay;  // the file of the set whose file beside it is a folder; none where null
    const char* held;            // the file of the set another program holds; none where null
    testing_support::HeldFile::Holder holder;
    platform::ErrorNumber error;
    const char* failing;                // the file the warning names
    const char* ownPrevious = nullptr;  // the file of the set whose previous file's name is the user's file
    const char* linked = nullptr;       // the file of the set that has another name, "backup"
};

class OutlookSet : public testing::TestWithParam<SetObstacle> {};

TEST_P(OutlookSet, KeepsTheWholePreviousSetWhenOneOfItsFilesCannotBeWritten) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("sigs"));
    for (const char* file : {"sigs/Mine.htm", "sigs/Mine.rtf", "sigs/Mine.txt"}) {
        dir.Write(file, std::string("previous ") + file);
    }
    if (GetParam().folderInTheWay) {
        std::filesystem::create_directory(
            dir.Path(GetParam().folderInTheWay + std::string(engine::kReplacementSuffix)));
    }
    const std::string ownPrevious = GetParam().ownPrevious ? GetParam().ownPrevious + std::string(".orvo-old") : "";
    if (!ownPrevious.empty()) {
        dir.Write(ownPrevious, "the user's own");
    }
    if (GetParam().linked) {
        std::filesystem::create_hard_link(dir.Path(GetParam().linked), dir.Path("backup"));
    }
    dir.Write("Orvo.ini", Files("SigFile=t1.txt\r\nSig3File=" + OutlookValue(dir) + "\r\n") + Texts());
    testing_support::ProgramResult result;
    {
        std::optional<testing_support::HeldFile> held;
        if (GetParam().held) {
            held.emplace(dir.Path(GetParam().held), GetParam().holder);
            ASSERT_TRUE(held->IsHeld());
        }
        result = RunProgram(ORVO_LAUNCHER, dir.Path());
    }
    EXPECT_EQ(result.exitCode, 1);
    const std::string named = ProgramPath(dir.Path(GetParam().failing));
    const std::string message =
        GetParam().linked     ? named + std::string(engine::kSetFileOtherName)
        : ownPrevious.empty() ? named + std::string(engine::kFileFailed) + engine::IoErrorMessage(GetParam().error)
                              : named + std::string(engine::kPreviousInTheWay);
    EXPECT_EQ(result.boxes, std::vector<testing_support::Box>{Warning(message)})
        << (result.boxes.empty() ? std::string() : result.boxes.front().text);
    if (!ownPrevious.empty()) {
        EXPECT_EQ(dir.Read(ownPrevious), "the user's own");
    }
    for (const char* file : {"sigs/Mine.htm", "sigs/Mine.rtf", "sigs/Mine.txt"}) {
        EXPECT_EQ(dir.Read(file), std::string("previous ") + file);
        EXPECT_EQ(dir.Exists(file + std::string(engine::kPreviousSuffix)),
                  ownPrevious == file + std::string(".orvo-old"))
            << file;
        if (!GetParam().folderInTheWay || GetParam().folderInTheWay != std::string_view(file)) {
            EXPECT_FALSE(dir.Exists(file + std::string(engine::kReplacementSuffix))) << file;
        }
    }
}

// A template kept outside the Signatures folder: Outlook finds a signature's images only in its own NAME_files
// folder, by relative addresses, so the images are copied there with the set; a missing one keeps its file:
// address. A template within the Signatures folder keeps its addresses as they are, and nothing is copied.
TEST(OutlookTarget, CopiesTheImagesOfATemplateElsewhereIntoTheSetsFilesFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path("sigs"));
    std::filesystem::create_directories(dir.Path("frames/img"));
    std::filesystem::create_directories(dir.Path("frames/sub"));
    dir.Write("frames/logo.png", "logo one");
    dir.Write("frames/img/a b.png", "a b");
    dir.Write("frames/sub/logo.png", "logo two");
    const std::string frame =
        "<html><body><p>{{entry}}</p><img src=\"logo.png\"><img src=\"img/a%20b.png\"><img src=\"sub/logo.png\">"
        "<img src=\"gone.png\"><img src=\"logo.png\"></body></html>";
    dir.Write("frames/frame.htm", frame);
    dir.Write("sigs/frame.htm", frame);
    for (const bool elsewhere : {true, false}) {
        const std::string templatePath = ProgramPath(dir.Path(elsewhere ? "frames/frame.htm" : "sigs/frame.htm"));
        dir.Write("Orvo.ini", Files("SigFile=t1.txt\r\nSig3File=" + OutlookValue(dir) +
                                    "\r\nSig3Template=" + templatePath + "\r\n") +
                                  Texts());
        ASSERT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).exitCode, 0);
        const std::string html = dir.Read("sigs/Mine.htm");
        if (!elsewhere) {
            EXPECT_NE(html.find("<img src=\"logo.png\"><img src=\"img/a%20b.png\">"), std::string::npos) << html;
            EXPECT_FALSE(dir.Exists("sigs/Mine_files"));
            continue;
        }
        EXPECT_EQ(dir.Read("sigs/Mine_files/logo.png"), "logo one");
        EXPECT_EQ(dir.Read("sigs/Mine_files/a b.png"), "a b");
        EXPECT_EQ(dir.Read("sigs/Mine_files/2-logo.png"), "logo two");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path("sigs/Mine_files")), {}), 3);
        const std::string gone = engine::FolderUrl(ProgramPath(dir.Path("frames"))) + "gone.png";
        const std::vector<std::string> images{"Mine_files/logo.png", "Mine_files/a%20b.png", "Mine_files/2-logo.png",
                                              gone, "Mine_files/logo.png"};
#ifndef _WIN32
        EXPECT_EQ(testing_support::ReadSignature("images", dir.Path("sigs/Mine.htm")), images);
#else
        for (const std::string& image : images) {
            EXPECT_NE(html.find("src=\"" + image + "\""), std::string::npos) << image << " in " << html;
        }
#endif
        std::filesystem::remove_all(dir.Path("sigs/Mine_files"));
    }
}

// The images are part of the set: where their folder cannot be made, no file of the set is replaced.
TEST(OutlookTarget, KeepsTheWholePreviousSetWhenItsImagesCannotBeWritten) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path("sigs"));
    std::filesystem::create_directories(dir.Path("frames"));
    dir.Write("frames/logo.png", "logo");
    dir.Write("frames/frame.htm", "<p>{{entry}}</p><img src=\"logo.png\">");
    for (const char* file : {"sigs/Mine.htm", "sigs/Mine.rtf", "sigs/Mine.txt"}) {
        dir.Write(file, std::string("previous ") + file);
    }
    dir.Write("sigs/Mine_files", "a file where the folder would be");
    dir.Write("Orvo.ini", Files("SigFile=t1.txt\r\nSig3File=" + OutlookValue(dir) +
                                "\r\nSig3Template=" + ProgramPath(dir.Path("frames/frame.htm")) + "\r\n") +
                              Texts());
    EXPECT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).exitCode, 1);
    for (const char* file : {"sigs/Mine.htm", "sigs/Mine.rtf", "sigs/Mine.txt"}) {
        EXPECT_EQ(dir.Read(file), std::string("previous ") + file);
        EXPECT_FALSE(dir.Exists(file + std::string(engine::kReplacementSuffix))) << file;
    }
    EXPECT_EQ(dir.Read("sigs/Mine_files"), "a file where the folder would be");
}

constexpr testing_support::HeldFile::Holder kSharingNothing = testing_support::HeldFile::Holder::kSharingNothing;

const SetObstacle kSetObstacles[] = {
    // The last file of the set, after the other two are written beside their targets.
    {"LastFileHeld", nullptr, "sigs/Mine.txt", kSharingNothing, platform::kSharingViolation, "sigs/Mine.txt"},
    {"FolderInTheWay", "sigs/Mine.htm", nullptr, kSharingNothing, platform::kAccessDenied, "sigs/Mine.htm"},
    {"FolderInTheWayAndLastFileHeld", "sigs/Mine.htm", "sigs/Mine.txt", kSharingNothing, platform::kAccessDenied,
     "sigs/Mine.htm"},
    // The user's own file is kept, and named.
    {"UsersOwnPreviousName", nullptr, nullptr, kSharingNothing, platform::kNoError, "sigs/Mine.txt.orvo-old",
     "sigs/Mine.txt"},
    // Its other name keeps its text too: nothing of the set is written.
    {"FileWithAnotherName", nullptr, nullptr, kSharingNothing, platform::kNoError, "sigs/Mine.txt", nullptr,
     "sigs/Mine.txt"},
#ifdef _WIN32
    // A reader that does not share deletion refuses the move of the last file once the other two have moved:
    // they get their previous files back.
    {"LastFileRead", nullptr, "sigs/Mine.txt", testing_support::HeldFile::Holder::kReader, platform::kSharingViolation,
     "sigs/Mine.txt"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Obstacles, OutlookSet, testing::ValuesIn(kSetObstacles),
                         [](const testing::TestParamInfo<SetObstacle>& info) { return std::string(info.param.name); });

// A read-only file of a set keeps its mark whatever comes of the write, and no previous file is left beside any
// file of the set: where the user may write it anyway (root natively) the whole new set comes, else (Windows, and
// Wine as root) the previous set stays whole and the file is named with access denied.
TEST(OutlookTarget, KeepsTheReadOnlyMarkOfAFileOfTheSetAndLeavesNoPreviousFile) {
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directory(dir.Path("sigs"));
    for (const char* file : {"sigs/Mine.htm", "sigs/Mine.rtf", "sigs/Mine.txt"}) {
        dir.Write(file, std::string("previous ") + file);
    }
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(dir.Path("sigs/Mine.txt"), readOnly);
    dir.Write("Orvo.ini", Files("SigFile=t1.txt\r\nSig3File=" + OutlookValue(dir) + "\r\n") + Texts());
    const testing_support::ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path());
    EXPECT_EQ(fs::status(dir.Path("sigs/Mine.txt")).permissions(), readOnly);
    for (const char* file : {"sigs/Mine.htm", "sigs/Mine.rtf", "sigs/Mine.txt"}) {
        EXPECT_FALSE(dir.Exists(file + std::string(engine::kPreviousSuffix))) << file;
        EXPECT_FALSE(dir.Exists(file + std::string(engine::kReplacementSuffix))) << file;
    }
    if (result.exitCode == 0) {
        EXPECT_TRUE(result.boxes.empty());
        EXPECT_EQ(EntryOf(dir.Read("sigs/Mine.txt")).empty(), false);
        return;
    }
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, std::vector<testing_support::Box>{
                                Warning(ProgramPath(dir.Path("sigs/Mine.txt")) + std::string(engine::kFileFailed) +
                                        engine::IoErrorMessage(platform::kAccessDenied))});
    for (const char* file : {"sigs/Mine.htm", "sigs/Mine.rtf", "sigs/Mine.txt"}) {
        EXPECT_EQ(dir.Read(file), std::string("previous ") + file);
    }
}

// A file of the set that is a link to a file not there yet is made where the link points; where the set then
// fails, that file goes again and the link is left as it was.
TEST(OutlookTarget, LeavesNoFileWhereALinkOfTheSetPointsWhenTheSetFails) {
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directory(dir.Path("sigs"));
    fs::create_directory(dir.Path("real"));
    for (const char* file : {"sigs/Mine.htm", "sigs/Mine.rtf"}) {
        dir.Write(file, std::string("previous ") + file);
    }
    // Under Wine a link is made from the Linux side and seen only through what it points to.
    dir.Write("real/Mine.txt", "");
    const testing_support::SymbolicLink link(dir.Path("real/Mine.txt"), dir.Path("sigs/Mine.txt"));
    ASSERT_TRUE(link.Made());
    ASSERT_TRUE(fs::remove(dir.Path("real/Mine.txt")));
    fs::create_directory(dir.Path("real/Mine.txt" + std::string(engine::kReplacementSuffix)));
    dir.Write("Orvo.ini", Files("SigFile=t1.txt\r\nSig3File=" + OutlookValue(dir) + "\r\n") + Texts());
    const testing_support::ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, std::vector<testing_support::Box>{
                                Warning(ProgramPath(dir.Path("sigs/Mine.txt")) + std::string(engine::kFileFailed) +
                                        engine::IoErrorMessage(platform::kAccessDenied))});
    for (const char* file : {"sigs/Mine.htm", "sigs/Mine.rtf"}) {
        EXPECT_EQ(dir.Read(file), std::string("previous ") + file);
    }
    EXPECT_FALSE(dir.Exists("real/Mine.txt"));
    EXPECT_FALSE(dir.Exists("sigs/Mine.txt" + std::string(engine::kReplacementSuffix)));
}

struct TemplateCase {
    const char* name;
    bool present;
    std::string contents;
    engine::TemplateProblem problem;
};

class BrokenTemplate : public testing::TestWithParam<TemplateCase> {};

TEST_P(BrokenTemplate, IsNamedInAWarningAndItsTargetKeepsItsSignatureWhileTheOthersAreWritten) {
    TempDir dir;
    if (GetParam().present) {
        dir.Write("frame.htm", GetParam().contents);
    }
    dir.Write("sig3.htm", "previous");
    dir.Write(
        "Orvo.ini",
        Files("SigFile=t1.txt\r\nSig3File=sig3.htm\r\nSig3Template=frame.htm\r\nSig4File=sig4.htm\r\n") + Texts());
    const testing_support::ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, std::vector<testing_support::Box>{
                                Warning(engine::TemplateWarning(GetParam().problem, "Sig3Template", "frame.htm"))});
    EXPECT_EQ(dir.Read("sig3.htm"), "previous");
    EXPECT_FALSE(EntryOf(dir.Read("t1.txt")).empty());
    EXPECT_NE(dir.Read("sig4.htm").find("</html>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, BrokenTemplate,
    testing::Values(TemplateCase{"Missing", false, "", engine::TemplateProblem::kUnreadable},
                    TemplateCase{"WithoutMarker", true, "<p>Ann</p>", engine::TemplateProblem::kNoMarker},
                    // UTF-16, whose ASCII letters are no ASCII bytes.
                    TemplateCase{"NotText", true, std::string("\xFF\xFE<\0p\0>\0{\0{\0e\0n\0t\0r\0y\0}\0}\0", 24),
                                 engine::TemplateProblem::kNotText}),
    [](const testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

// A template that another program reads at that moment (opened as the C library opens a file for reading) fills its
// target all the same, and the check finds nothing wrong with it.
TEST(Template, ReadByAnotherProgramAtTheSameTimeStillFillsItsTarget) {
    TempDir dir;
    dir.Write("frame.htm", "<p>{{entry}}</p>");
    dir.Write("Orvo.ini", Files("SigFile=t1.txt\r\nSig3File=sig3.htm\r\nSig3Template=frame.htm\r\n") + Texts());
    const testing_support::HeldFile reader(dir.Path("frame.htm"), testing_support::HeldFile::Holder::kReader);
    ASSERT_TRUE(reader.IsHeld());
    const testing_support::ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.boxes.empty());
    const std::string written = dir.Read("sig3.htm");
    EXPECT_NE(written.find("<p>E"), std::string::npos) << written;
    EXPECT_EQ(written.find("{{entry}}"), std::string::npos) << written;
    const testing_support::ScopedWorkingDirectory inDir(dir.Path());
    const std::vector<engine::Finding> found = engine::CheckSettingsFile(dir.Path("Orvo.ini"));
    EXPECT_TRUE(found.empty()) << engine::CheckReport("Orvo.ini", found);
}

#ifdef _WIN32
// The "Signatures" value a localized Office writes under Common\General, removed again when it goes.
class LocalizedSignaturesFolder {
public:
    explicit LocalizedSignaturesFolder(const std::wstring& name) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, L"Signatures", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                       static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    LocalizedSignaturesFolder(const LocalizedSignaturesFolder&) = delete;
    LocalizedSignaturesFolder& operator=(const LocalizedSignaturesFolder&) = delete;
    ~LocalizedSignaturesFolder() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Signatures"); }

private:
    static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Office\\16.0\\Common\\General";
};

// Outlook's folder of the prefix, made for the test and removed with what the launcher wrote there.
struct SignaturesFolder {
    explicit SignaturesFolder(const std::string& name)
        : path(std::filesystem::path(std::getenv("APPDATA")) / "Microsoft" / name) {
        std::filesystem::create_directories(path);
    }
    ~SignaturesFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(OutlookTarget, LandsInTheSignaturesFolderTheRegistryNamesElseTheEnglishOne) {
    TempDir dir;
    dir.Write("Orvo.ini", Files("SigFile=t1.txt\r\nSig3File=outlook:Orvo Test\r\n") + Texts());
    {
        const SignaturesFolder english("Signatures");
        ASSERT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).exitCode, 0);
        EXPECT_FALSE(EntryOf(ReadAll(english.path / "Orvo Test.txt")).empty());
        EXPECT_NE(ReadAll(english.path / "Orvo Test.htm").find("charset=windows-1252"), std::string::npos);
        EXPECT_EQ(ReadAll(english.path / "Orvo Test.rtf").rfind("{\\rtf1", 0), 0u);
    }
    const LocalizedSignaturesFolder localized(L"Signaturen");
    const SignaturesFolder german("Signaturen");
    ASSERT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).exitCode, 0);
    EXPECT_FALSE(EntryOf(ReadAll(german.path / "Orvo Test.txt")).empty());
    EXPECT_TRUE(std::filesystem::exists(german.path / "Orvo Test.htm"));
}

// A template as Word saves a signature: windows-1252 declared, the marker split over runs, an image in NAME_files.
TEST(OutlookTarget, FramesTheSignatureInAWordStyleTemplate) {
    TempDir dir;
    const SignaturesFolder folder("Signatures");
    std::filesystem::create_directories(folder.path / "Mine_files");
    std::ofstream(folder.path / "Mine_files" / "image001.png") << "png";
    std::ofstream(folder.path / "Word.htm", std::ios::binary)
        << "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"><head><meta http-equiv=Content-Type "
           "content=\"text/html; charset=windows-1252\"><style><!-- p.MsoNormal {margin:0cm;} --></style></head>"
           "<body lang=DE><div class=WordSection1><p class=MsoNormal><span style='color:#1F3864'>Gr\xFC\xDF"
           "e, {{en</span><span style='color:#1F3864'>try}}</span><o:p></o:p></p>"
           "<p class=MsoNormal><img width=96 height=32 src=\"Mine_files/image001.png\"></p></div></body></html>";
    dir.Write("Orvo.ini", Files("SigFile=t1.txt\r\nSig3File=outlook:Mine\r\nSig3Template=" +
                                (folder.path / "Word.htm").string() + "\r\n") +
                              Texts());
    ASSERT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).exitCode, 0);
    const std::string html = ReadAll(folder.path / "Mine.htm");
    const std::string entry = EntryOf(ReadAll(folder.path / "Mine.txt"));
    EXPECT_NE(html.find("Gr\xFC\xDF"
                        "e, " +
                        entry),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("src=\"Mine_files/image001.png\""), std::string::npos) << html;
    EXPECT_EQ(html.find("{{"), std::string::npos) << html;
}
#endif

}  // namespace
