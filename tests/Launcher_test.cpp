// The launcher end to end: the real program in a folder of its own, its boxes read as a user sees them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "engine/Warning.h"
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

std::string Files(const std::string& keys) {
    return "[Files]\r\nMailClient=" + ProgramPath(ORVO_FAKE_MAIL_CLIENT) + "\r\nSigs=3\r\n" + keys;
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
};

class LauncherFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(LauncherFailures, ShowOneWarningAndDoNotStartTheMailClient) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("folder"));
    if (GetParam().settings == "folder") {
        std::filesystem::create_directory(dir.Path("Orvo.ini"));
    } else if (!GetParam().settings.empty()) {
        dir.Write("Orvo.ini", Files(GetParam().settings) + kHeader + kBody);
    }
    testing_support::ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path());
    EXPECT_EQ(result.exitCode, 0);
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
                                kCannotWrite, true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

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
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.boxes.empty());
    std::ifstream in(signature, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              testing_support::Written("-- \r\nAnn Example\r\nFirst\r\n"));
    in.close();
    std::filesystem::remove(signature);
}

}  // namespace
