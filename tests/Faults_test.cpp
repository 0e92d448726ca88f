// The launcher against a hostile world: full and read-only file systems, files held by other programs, a settings
// file that vanishes, many copies at once and a copy killed while it writes. Each test says what the user gets,
// and that no signature file is left spoilt without a message.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/Warning.h"
#include "support/LauncherSettings.h"
#include "support/OtherPrograms.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/WrittenLines.h"

namespace testing_support {

void PrintTo(const Box& box, std::ostream* out) {
    *out << "{" << testing::PrintToString(box.caption) << ", " << testing::PrintToString(box.text) << ", " << box.icon
         << "}";
}

}  // namespace testing_support

namespace {

using testing_support::Box;
using testing_support::HeldFile;
using testing_support::kBody;
using testing_support::kCannotWrite;
using testing_support::kHeader;
using testing_support::kNotFound;
using testing_support::kSignatures;
using testing_support::ProgramPath;
using testing_support::ProgramResult;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::Warning;

const std::string kOldSignature = "-- \r\nAn older signature\r\n";

std::string Settings(const std::string& keys, const std::string& header = kHeader) {
    return "[Files]\r\nMailClient=" + ProgramPath(ORVO_FAKE_MAIL_CLIENT) + "\r\nSigs=3\r\n" + keys + header + kBody;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The mail client's record once it has written one; empty when it was not started.
std::string MailClientLog(const TempDir& dir) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (std::string log = dir.Read("mailclient.log"); !log.empty()) return log;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

// A file on a file system that the test command mounted for these tests, as the programs spell it; empty when
// that file system is not mounted.
std::string MountedFile(const char* variable, const std::string& name) {
    const char* folder = std::getenv(variable);
    return folder && *folder ? ProgramPath(std::string(folder) + "/" + name) : "";
}

// A file name that no other run of these tests uses at the same time on a shared file system.
std::string UniqueName(const std::string& stem) {
    return stem + "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".txt";
}

// What a fault leaves for the launcher: the target it writes to, a file another program holds while it runs,
// and why the fault cannot be provoked here (empty when it can).
struct Scene {
    TempDir dir;
    std::string target;
    std::string keys;  // more [Files] keys
    std::string holdPath;
    std::string cannot;
};

enum class Target {
    kKept,     // as it was before the launcher ran
    kEmptied,  // opened anew, then nothing of the signature fitted in
};

struct FaultCase {
    const char* name;
    std::function<void(Scene&)> provoke;
    std::string message;
    Target target;
};

void OnMount(Scene& scene, const char* variable, const std::string& name) {
    scene.target = MountedFile(variable, name);
    if (scene.target.empty()) {
        scene.cannot =
            std::string("needs the file system that scripts/fault-mounts.sh mounts as root, named by ") + variable;
    }
}

const FaultCase kFaults[] = {
    // The target is created, then no byte of the signature finds room: the user is told, and the file is empty.
    {"TargetOnAFullDisk", [](Scene& s) { OnMount(s, "ORVO_FULL_DIR", UniqueName("sig")); }, engine::IoErrorMessage(112),
     Target::kEmptied},
    {"TargetOnAFullDiskInTheRevOrder",
     [](Scene& s) {
         OnMount(s, "ORVO_FULL_DIR", UniqueName("sig"));
         s.keys = "Rev=1\r\n";
     },
     engine::IoErrorMessage(112), Target::kEmptied},
    // The file system holds a signature from before it became read-only.
    {"TargetOnAReadOnlyDisk", [](Scene& s) { OnMount(s, "ORVO_READ_ONLY_DIR", "Signature.txt"); },
     engine::IoErrorMessage(5), Target::kKept},
    {"TargetFolderMissing", [](Scene& s) { s.target = s.dir.Path("nowhere") + "/sig.txt"; }, kCannotWrite,
     Target::kKept},
    {"TargetHeldByAnotherProgram", [](Scene& s) { s.holdPath = s.target; }, engine::IoErrorMessage(32), Target::kKept},
    // Another program's pass in the Rev order holds the temporary file from writing the header to reading it back.
    {"TemporaryFileHeldByAnotherProgram",
     [](Scene& s) {
         s.keys = "Rev=1\r\n";
         s.holdPath = s.dir.Path("Orvo.tmp");
     },
     engine::IoErrorMessage(32), Target::kKept},
    // Windows' profile reader cannot open it either, so the launcher runs on the default settings up to the
    // writer's own open of the settings file, which reports the sharing violation before any target is touched.
    {"SettingsFileHeldByAnotherProgram",
     [](Scene& s) {
#ifdef _WIN32
         s.holdPath = s.dir.Path("Orvo.ini");
#else
         s.cannot = "a POSIX reader takes no lock, so no other program can hold the settings file against it";
#endif
     },
     engine::IoErrorMessage(32), Target::kKept},
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

class LauncherFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(LauncherFaults, ShowOneMessageAndLeaveNoSpoiltSignatureUnreported) {
    Scene scene;
    scene.target = scene.dir.Path("sig.txt");
    WriteFile(scene.target, kOldSignature);
    GetParam().provoke(scene);
    if (!scene.cannot.empty()) {
        GTEST_SKIP() << scene.cannot;
    }
    const std::string before = ReadFile(scene.target);
    WriteFile(scene.dir.Path("Orvo.ini"), Settings("SigFile=" + scene.target + "\r\n" + scene.keys));

    ProgramResult result;
    {
        std::unique_ptr<HeldFile> held = scene.holdPath.empty() ? nullptr : std::make_unique<HeldFile>(scene.holdPath);
        result = RunProgram(ORVO_LAUNCHER, scene.dir.Path());
    }
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.boxes, std::vector<Box>{Warning(GetParam().message)});
    EXPECT_EQ(ReadFile(scene.target), GetParam().target == Target::kKept ? before : "");
    EXPECT_EQ(MailClientLog(scene.dir), "");
    if (GetParam().target == Target::kEmptied) {
        std::filesystem::remove(scene.target);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(LauncherFaults, SettingsFileThatVanishesAfterTheCheckIsReportedAsMissing) {
    TempDir dir;
    WriteFile(dir.Path("sig.txt"), kOldSignature);
    testing_support::VanishingFile settings(dir.Path("Orvo.ini"));
    if (!settings.Unsupported().empty()) {
        GTEST_SKIP() << settings.Unsupported();
    }
    // The launcher finds the file, then its first read of the settings opens it and finds it gone.
    ProgramResult result;
    std::thread launcher([&] { result = RunProgram(ORVO_LAUNCHER, dir.Path()); });
    EXPECT_TRUE(settings.VanishWhenOpened(std::chrono::seconds(60)));
    launcher.join();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.boxes, std::vector<Box>{Warning(kNotFound)});
    EXPECT_EQ(dir.Read("sig.txt"), kOldSignature);
    EXPECT_EQ(MailClientLog(dir), "");
}

// The last characters of a signature, where a torn one shows.
std::string Tail(const std::string& signature) {
    return testing::PrintToString(signature.substr(signature.size() > 40 ? signature.size() - 40 : 0));
}

// Many launchers at once on the same targets: a copy that finds a file in use by another says so (32) and ends;
// every target always holds one whole signature. In the Rev order they share the temporary file too.
class ManyCopies : public testing::TestWithParam<bool> {};

TEST_P(ManyCopies, AtOnceLeaveOneWholeSignatureInEachTarget) {
    const bool rev = GetParam();
    constexpr int kRounds = 8;
    constexpr int kCopies = 4;
    TempDir dir;
    // A long header, so that the copies write long enough to meet, and entries of different lengths, so that one
    // written over another's shows.
    std::string headerText;
    for (int i = 0; i < 4000; ++i) {
        headerText += "Header line " + std::to_string(i) + " of a long header, long enough to take a while\r\n";
    }
    const std::string entries[] = {"Short\r\n", std::string(60, 'm') + "\r\n",
                                   std::string(80, 'L') + "\r\n" + std::string(80, 'l') + "\r\n"};
    const std::string files =
        "[Files]\r\nMailClient=missing-mail-client.exe\r\nSigFile=sig.txt\r\n"
        "Sig2File=sig2.txt\r\nSigs=3\r\n" +
        std::string(rev ? "Rev=1\r\n" : "");
    dir.Write("Orvo.ini", files + "[Header]\r\n" + headerText + ";\r\n[Body]\r\n;\r\n" + entries[0] + ";\r\n" +
                              entries[1] + ";\r\n" + entries[2] + ";\r\n");
    std::set<std::string> whole;
    for (const std::string& entry : entries) {
        whole.insert(testing_support::Written(rev ? entry + headerText : headerText + entry));
    }
    int quiet = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<ProgramResult> results(kCopies);
        std::vector<std::thread> copies;
        for (ProgramResult& result : results) {
            copies.emplace_back([&result, &dir] { result = RunProgram(ORVO_LAUNCHER, dir.Path()); });
        }
        for (std::thread& copy : copies) {
            copy.join();
        }
        for (const ProgramResult& result : results) {
            EXPECT_EQ(result.exitCode, 0);
            if (result.boxes.empty()) {
                ++quiet;
            } else {
                EXPECT_EQ(result.boxes, std::vector<Box>{Warning(engine::IoErrorMessage(32))});
            }
        }
        for (const char* target : {"sig.txt", "sig2.txt"}) {
            // Until a copy has run through, every copy may have met a file another was using and ended with 32
            // before it came to this target.
            if (quiet == 0 && !dir.Exists(target)) {
                continue;
            }
            const std::string signature = dir.Read(target);
            EXPECT_EQ(whole.count(signature), 1u) << target << " in round " << round << " ends " << Tail(signature);
        }
    }
    EXPECT_GT(quiet, 0) << "no copy ever ran through";
}

INSTANTIATE_TEST_SUITE_P(Orders, ManyCopies, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Rev" : "Normal"; });

// A launcher killed while it writes leaves the start of its signature and no message: nothing is left to show
// one. The next rotation writes a whole signature again.
TEST(LauncherFaults, KilledWhileWritingLeavesTheStartOfTheSignatureUntilTheNextRun) {
    TempDir dir;
    std::string headerText;
    for (int i = 0; i < 300000; ++i) {
        headerText += "Header line " + std::to_string(i) + " of a header long enough to be caught writing\r\n";
    }
    dir.Write("Orvo.ini", "[Files]\r\nMailClient=missing-mail-client.exe\r\nSigFile=sig.txt\r\nSigs=1\r\n[Header]\r\n" +
                              headerText + ";\r\n[Body]\r\n;\r\nEntry\r\n;\r\n");
    const std::string whole = testing_support::Written(headerText + "Entry\r\n");
    {
        testing_support::StartedProgram launcher(ORVO_LAUNCHER, dir.Path());
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::error_code missing;
        while (launcher.Running() && std::filesystem::file_size(dir.Path("sig.txt"), missing) == 0 &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::yield();
        }
        ASSERT_TRUE(launcher.Running()) << "the launcher was done before it could be caught writing";
        launcher.Kill();
    }
    const std::string partial = dir.Read("sig.txt");
    EXPECT_LT(partial.size(), whole.size());
    EXPECT_EQ(partial, whole.substr(0, partial.size())) << "the target holds something else than a signature's start";

    ProgramResult next = RunProgram(ORVO_LAUNCHER, dir.Path());
    EXPECT_TRUE(next.boxes.empty());
    EXPECT_EQ(dir.Read("sig.txt"), whole);
}

}  // namespace
