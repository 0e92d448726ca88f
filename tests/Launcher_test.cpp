// The launcher end to end: the real program in a folder of its own, its boxes read as a user sees them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "engine/forms/HtmlTemplate.h"
#include "engine/model/Messages.h"
#include "engine/writing/TargetMessages.h"
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>
#endif

#include "engine/writing/Warning.h"
#include "mailsetup/SetupTexts.h"
#include "platform/PathParts.h"
#include "support/LauncherSettings.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

using testing_support::Box;
using testing_support::kBody;
using testing_support::kCannotWrite;
using testing_support::kHeader;
using testing_support::kNotFound;
using testing_support::kSignatures;
using testing_support::ProgramPath;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::Warning;

std::string Files(const std::string& keys, const std::string& mailClient = ProgramPath(ORVO_FAKE_MAIL_CLIENT)) {
    return "[Files]\r\nMailClient=" + mailClient + "\r\nSigs=3\r\n" + keys;
}

// The mail client's record, once it has written one; empty when it was not started.
std::string MailClientLog(const TempDir& dir, bool expectStart) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(expectStart ? 30 : 1);
    while (std::chrono::steady_clock::now() < giveUp) {
        std::string log = dir.Read("mailclient.log");
        if (!log.empty()) return log;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

TEST(Launcher, WritesASignatureThenStartsTheMailClientWithItsParameters) {
    TempDir dir;
    dir.Write("Orvo.ini", Files("SigFile=sig.txt\r\nCmdLine=-compose \"to me\"\r\n") + kHeader + kBody);
    testing_support::ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.boxes.empty());
    EXPECT_TRUE(kSignatures.count(dir.Read("sig.txt"))) << dir.Read("sig.txt");
    EXPECT_EQ(MailClientLog(dir, true), "started with 2 arguments\n[-compose]\n[to me]\n");
}

TEST(Launcher, RevPutsTheEntryFirstInBothTargets) {
    TempDir dir;
    dir.Write("Orvo.ini", Files("SigFile=sig.txt\r\nSig2File=sig2.txt\r\nRev=1\r\n") + kHeader + kBody);
    EXPECT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).exitCode, 0);
    for (const char* target : {"sig.txt", "sig2.txt"}) {
        std::string signature = dir.Read(target);
        const std::string header = testing_support::Written("-- \r\nAnn Example\r\n");
        ASSERT_GT(signature.size(), header.size()) << target;
        EXPECT_EQ(signature.substr(signature.size() - header.size()), header) << target;
        EXPECT_TRUE(kSignatures.count(header + signature.substr(0, signature.size() - header.size()))) << target;
    }
    EXPECT_EQ(dir.Read("Orvo.tmp"), testing_support::Written("-- \r\nAnn Example\r\n"));
    EXPECT_EQ(MailClientLog(dir, true), "started with 0 arguments\n");
}

struct FailureCase {
    const char* name;
    std::string settings;  // "" for no settings file, "folder" for a folder named Orvo.ini
    std::string message;
    bool primaryWritten;
    std::string mailClient = "";  // empty: the stand-in mail client
};

class LauncherFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(LauncherFailures, ShowOneWarningAndDoNotStartTheMailClient) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("folder"));
    if (GetParam().settings == "folder") {
        std::filesystem::create_directory(dir.Path("Orvo.ini"));
    } else if (!GetParam().settings.empty()) {
        const std::string& mailClient = GetParam().mailClient;
        dir.Write("Orvo.ini",
                  (mailClient.empty() ? Files(GetParam().settings) : Files(GetParam().settings, mailClient)) + kHeader +
                      kBody);
    }
    testing_support::ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, std::vector<Box>{Warning(GetParam().message)});
    EXPECT_EQ(kSignatures.count(dir.Read("sig.txt")), GetParam().primaryWritten ? 1u : 0u);
    EXPECT_EQ(MailClientLog(dir, false), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherFailures,
    testing::Values(FailureCase{"NoSettingsFile", "", kNotFound, false},
                    FailureCase{"SettingsFileIsAFolder", "folder", kNotFound, false},
                    FailureCase{"TargetFolderMissing", "SigFile=nowhere/sig.txt\r\n", kCannotWrite, false},
                    FailureCase{"TargetIsAFolder", "SigFile=folder\r\n", engine::IoErrorMessage(5), false},
                    FailureCase{"AlternateTargetFolderMissing", "SigFile=sig.txt\r\nSig2File=nowhere/sig2.txt\r\n",
                                kCannotWrite, true},
                    FailureCase{"TargetIsTheSettingsFile", "SigFile=Orvo.ini\r\n",
                                "SigFile names Orvo.ini itself!\rNothing was written.", false},
                    FailureCase{"TargetPathTooLong", "SigFile=sig.txt\r\nSig2File=" + std::string(256, 's') + "\r\n",
                                "Sig2File is longer than 255 characters!\rIt was not used.", false},
                    FailureCase{"MailClientPathTooLong", "SigFile=sig.txt\r\n",
                                "MailClient is longer than 255 characters!\rIt was not used.", true,
                                std::string(256, 'm')},
                    FailureCase{"MailClientMissing", "SigFile=sig.txt\r\n",
                                "Could not start missing.exe!\rCheck MailClient in Orvo.ini.", true, "missing.exe"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A newer target that keeps its previous signature is named in a warning; the other targets are written and the
// mail client is still started, while the exit status says that not every target was written.
struct UnwrittenCase {
    const char* name;
    std::string keys;
    std::string message;
};

class UnwrittenTarget : public testing::TestWithParam<UnwrittenCase> {};

TEST_P(UnwrittenTarget, IsNamedAndEndsTheLauncherWithExitCodeOneAfterTheMailClientIsStarted) {
    TempDir dir;
    dir.Write("Orvo.ini", Files(GetParam().keys) + kHeader + kBody);
    const testing_support::ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, std::vector<Box>{Warning(GetParam().message)});
    EXPECT_EQ(MailClientLog(dir, true), "started with 0 arguments\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwrittenTarget,
                         testing::Values(
                             UnwrittenCase {
                                 "TemplateMissing",
                                     "SigFile=sig.txt\r\nSig3File=sig3.htm\r\nSig3Template=frame.htm\r\n",
                                     engine::TemplateWarning(engine::TemplateProblem::kUnreadable, "Sig3Template",
                                                             "frame.htm")
                             }
#ifndef _WIN32
                             // Outlook's own folder, which only Windows has, as the only target.
                             ,
                             UnwrittenCase{"OutlookNameWithoutAFolder", "SigFile=\r\nSig3File=outlook:Work\r\n",
                                           "Sig3File" + std::string(engine::kOutlookNoFolder)}
#endif
                             ),
                         [](const testing::TestParamInfo<UnwrittenCase>& info) {
                             return std::string(info.param.name);
                         });

// A settings file as editors save it: its SigFile names a folder "Jürgen" inside the test folder.
struct EncodingCase {
    const char* name;
    std::string mark;        // the byte-order mark in front of the file
    std::string folder;      // the folder's name as the file spells it
    bool utf16;              // the whole file in UTF-16 (little-endian), mark included
    bool nativeBytesDiffer;  // outside Windows the name is those bytes, not the UTF-8 folder
};

// UTF-8 text of one- and two-byte characters as UTF-16, little-endian.
std::string Utf16Le(const std::string& utf8) {
    std::string wide;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        unsigned code = static_cast<unsigned char>(utf8[at]);
        if (code >= 0xC0) {
            code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++at]) & 0x3F);
        }
        wide.push_back(static_cast<char>(code & 0xFF));
        wide.push_back(static_cast<char>(code >> 8));
    }
    return wide;
}

class SettingsEncodings : public testing::TestWithParam<EncodingCase> {};

TEST_P(SettingsEncodings, ReachTheFolderTheTextNames) {
    TempDir dir;
    const std::filesystem::path unicodeFolder =
        std::filesystem::path(dir.Path()) / std::filesystem::path(u8"J\u00fcrgen");
    std::filesystem::path folder = unicodeFolder;
#ifndef _WIN32
    if (GetParam().nativeBytesDiffer) folder = std::filesystem::path(dir.Path()) / GetParam().folder;
#endif
    std::filesystem::create_directory(folder);
    const std::string settings =
        Files("SigFile=" + dir.Path() + "/" + GetParam().folder + "/sig.txt\r\n") + kHeader + kBody;
    dir.Write("Orvo.ini", GetParam().utf16 ? "\xFF\xFE" + Utf16Le(settings) : GetParam().mark + settings);
    testing_support::ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path());
    EXPECT_EQ(result.exitCode, GetParam().utf16 ? 1 : 0);
    std::ifstream in(folder / "sig.txt", std::ios::binary);
    const std::string signature(std::istreambuf_iterator<char>(in), {});
    if (GetParam().utf16) {
        // No line of a UTF-16 file can be read as the line rules read: it is reported, not written as nothing.
        EXPECT_EQ(result.boxes, std::vector<Box>{Warning(std::string(engine::kSettingsUtf16))});
        EXPECT_EQ(signature, "");
    } else {
        EXPECT_TRUE(result.boxes.empty());
        EXPECT_TRUE(kSignatures.count(signature)) << signature;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsEncodings,
                         testing::Values(EncodingCase{"Utf8WithoutMark", "", "J\xC3\xBCrgen", false, false},
                                         EncodingCase{"Utf8WithMark", "\xEF\xBB\xBF", "J\xC3\xBCrgen", false, false},
                                         EncodingCase{"EightBitCodePage", "", "J\xFCrgen", false, true},
                                         EncodingCase{"Utf16WithMark", "", "J\xC3\xBCrgen", true, false}),
                         [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

TEST(Launcher, DefaultsNameTheClassicMailClientAndSignatureFile) {
    TempDir dir;
#ifdef _WIN32
    const std::string signature = "C:\\Internet\\Signatur.pce";
    std::filesystem::create_directory("C:\\Internet");
#else
    // Outside Windows the default name is an ordinary file name in the working directory.
    const std::string signature = dir.Path("C:\\Internet\\Signatur.pce");
#endif
    dir.Write("Orvo.ini", "[Files]\r\nSigs=1\r\n" + kHeader + kBody);
    testing_support::ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path());
    // The signature is written; the classic mail client is not there to be started.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes,
              std::vector<Box>{Warning("Could not start C:\\Internet\\Eudora.exe!\rCheck MailClient in Orvo.ini.")});
    std::ifstream in(signature, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              testing_support::Written("-- \r\nAnn Example\r\nFirst\r\n"));
    in.close();
    std::filesystem::remove(signature);
}

#ifndef _WIN32
// How the launcher starts programs natively, seen from outside: a caller reading its standard output, a
// document marked executable, a working folder that is gone. Each run is forked here, so that the test can set
// what a shell or a mail client would.
struct NativeRun {
    int exitCode = -1;
    std::string output;  // standard output, read until every holder of it had closed it
    std::string errors;
};

NativeRun RunNatively(const std::string& workingDir, const std::string& pathVariable, bool removeWorkingDir) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
        if (chdir(workingDir.c_str()) != 0 || (removeWorkingDir && rmdir(workingDir.c_str()) != 0)) _exit(126);
        setenv("PATH", pathVariable.c_str(), 1);
        execl(ORVO_LAUNCHER, ORVO_LAUNCHER, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    NativeRun run;
    char buffer[4096];
    for (auto [fd, text] : {std::pair{out[0], &run.output}, std::pair{err[0], &run.errors}}) {
        ssize_t got;
        while ((got = read(fd, buffer, sizeof buffer)) > 0) text->append(buffer, static_cast<std::size_t>(got));
        close(fd);
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void WriteExecutable(const TempDir& dir, const std::string& name, const std::string& text) {
    dir.Write(name, text);
    std::filesystem::permissions(dir.Path(name), std::filesystem::perms::owner_all);
}

// A mail client that stays running after the launcher ended must not hold up a caller that reads the launcher's
// output, as a mail client's signature command does: it gets the null device, not the caller's pipe.
TEST(LauncherStarts, AMailClientThatStaysDoesNotHoldTheCallersOutput) {
    TempDir dir;
    WriteExecutable(dir, "client.sh", "#!/bin/sh\necho from the client\nsleep 3\necho done > client.done\n");
    dir.Write("Orvo.ini", Files("SigFile=sig.txt\r\n", dir.Path("client.sh")) + kHeader + kBody);
    NativeRun run = RunNatively(dir.Path(), "/usr/bin:/bin", false);
    EXPECT_FALSE(dir.Exists("client.done")) << "the caller waited for the mail client to end";
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(kSignatures.count(dir.Read("sig.txt")));
}

// A text marked executable without "#!" is a document: it goes to the desktop's opener, and no shell runs it.
TEST(LauncherStarts, AnExecutableTextWithoutInterpreterGoesToTheOpener) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("bin"));
    WriteExecutable(dir, "bin/xdg-open", "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/opened\"\n");
    WriteExecutable(dir, "notes.txt", "touch ran-by-a-shell\n");
    dir.Write("Orvo.ini", Files("SigFile=sig.txt\r\n", dir.Path("notes.txt")) + kHeader + kBody);
    NativeRun run = RunNatively(dir.Path(), dir.Path("bin") + ":/usr/bin:/bin", false);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    for (int i = 0; i < 100 && !dir.Exists("bin/opened"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(dir.Read("bin/opened"), dir.Path("notes.txt") + "\n");
    EXPECT_FALSE(dir.Exists("ran-by-a-shell"));
}

// An opener that finds no program for the document is reported, naming the document.
TEST(LauncherStarts, ADocumentNoProgramOpensIsReported) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("bin"));
    WriteExecutable(dir, "bin/xdg-open", "#!/bin/sh\nexit 3\n");
    dir.Write("letter.odt", "");
    dir.Write("Orvo.ini", Files("SigFile=sig.txt\r\n", dir.Path("letter.odt")) + kHeader + kBody);
    NativeRun run = RunNatively(dir.Path(), dir.Path("bin"), false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("Could not start " + dir.Path("letter.odt") + "!\nCheck MailClient in Orvo.ini."),
              std::string::npos)
        << run.errors;
}

// A working folder that is gone is reported; the launcher never falls back to the settings of the root folder.
TEST(LauncherStarts, AWorkingFolderThatIsGoneIsReported) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("gone"));
    NativeRun run = RunNatively(dir.Path("gone"), "/usr/bin:/bin", true);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(
        run.errors.find("The working folder cannot be read!\nStart the program in the folder that holds Orvo.ini."),
        std::string::npos)
        << run.errors;
}

// A working folder too long for the settings (with "/Orvo.ini", or by itself) is reported, never cut into the
// name of another folder.
TEST(LauncherStarts, AWorkingFolderTooLongIsReported) {
    TempDir dir;
    for (std::size_t length : {250u, 300u}) {
        std::string deep = dir.Path();
        while (deep.size() < length) deep += "/" + std::string(std::min<std::size_t>(40, length - deep.size()), 'd');
        std::filesystem::create_directories(deep);
        NativeRun run = RunNatively(deep, "/usr/bin:/bin", false);
        EXPECT_EQ(run.exitCode, 1) << length;
        EXPECT_NE(run.errors.find("The working folder cannot be read!"), std::string::npos) << run.errors;
    }
}
#endif

// The Windows launcher, started without a console as a shortcut or a Command Prompt starts it, shows in one box what
// its setup did (each file changed and its copy) and what its undo did; without --yes it changes nothing and says
// so, and how to make the changes.
TEST(Launcher, TheSetupsBoxesSayWhatWasDoneAndHowToApply) {
    if (platform::PathSeparator() != '\\') {
        GTEST_SKIP() << "natively the setup writes to the terminal";
    }
    TempDir dir;
    dir.Write("Orvo.ini", "[Files]\r\nMailClient=\r\nSigFile=sig.txt\r\n" + kHeader + kBody);
    std::filesystem::create_directories(dir.Path("AppData/Thunderbird/p"));
    dir.Write("AppData/Thunderbird/profiles.ini", "[Profile0]\r\nName=p\r\nIsRelative=1\r\nPath=p\r\n");
    const std::string prefs =
        "user_pref(\"mail.identity.id1.useremail\", \"ann@example.org\");\r\n"
        "user_pref(\"mail.identity.id1.attach_signature\", false);\r\n";
    dir.Write("AppData/Thunderbird/p/prefs.js", prefs);
    const testing_support::Environment environment{{"APPDATA", ProgramPath(dir.Path("AppData"))}};
    const auto run = [&](const std::vector<std::string>& arguments) {
        return RunProgram(ORVO_LAUNCHER, dir.Path(), environment, arguments);
    };
    const auto has = [](const testing_support::ProgramResult& result, const std::string& text) {
        return result.boxes.size() == 1 && result.boxes[0].text.find(text) != std::string::npos;
    };

    const testing_support::ProgramResult listed = run({"--setup"});
    EXPECT_TRUE(has(listed, "Thunderbird")) << testing::PrintToString(listed.boxes);
    EXPECT_TRUE(has(listed, std::string(mailsetup::kNoTerminal))) << testing::PrintToString(listed.boxes);
    EXPECT_TRUE(has(listed, " --setup --yes")) << testing::PrintToString(listed.boxes);
    EXPECT_FALSE(dir.Exists("AppData/Thunderbird/p/user.js"));

    const testing_support::ProgramResult made = run({"--setup", "--yes"});
    EXPECT_TRUE(has(made, std::string(mailsetup::kChanged))) << testing::PrintToString(made.boxes);
    EXPECT_TRUE(has(made, std::string(mailsetup::kAfterHeading))) << testing::PrintToString(made.boxes);
    EXPECT_TRUE(dir.Exists("AppData/Thunderbird/p/user.js"));

    const testing_support::ProgramResult undone = run({"--undo-setup"});
    EXPECT_EQ(undone.exitCode, 0);
    EXPECT_TRUE(has(undone, std::string(mailsetup::kRemoved))) << testing::PrintToString(undone.boxes);
    EXPECT_FALSE(dir.Exists("AppData/Thunderbird/p/user.js"));
    EXPECT_EQ(dir.Read("AppData/Thunderbird/p/prefs.js"), prefs);
}

}  // namespace
