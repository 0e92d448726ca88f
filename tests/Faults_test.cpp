// The launcher against a hostile world: full and read-only file systems, files held by other programs, a settings
// file that is no file, reads that fail, many copies at once, a mail client reading all the while and a copy
// killed while it writes. Each test says what the user gets, and that no signature file is ever left spoilt.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "engine/writing/Warning.h"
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
// Windows' profile reader shares no file with a pass over it: a copy whose profile reads met another copy's pass
// runs on the defaults: its default signature file's folder is missing or, where it is there, the default mail
// client cannot be started.
const std::string kDefaultsMet = "Could not start C:\\Internet\\Eudora.exe!\rCheck MailClient in Orvo.ini.";

// What a pass leaves beside a target while it writes; never there once the launcher has ended.
std::string Beside(const std::string& target) { return target + ".orvo-new"; }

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

struct FaultCase {
    const char* name;
    std::function<void(Scene&)> provoke;
    std::string message;
};

void OnMount(Scene& scene, const char* variable, const std::string& name) {
    scene.target = MountedFile(variable, name);
    if (scene.target.empty()) {
        scene.cannot =
            std::string("needs the file system that scripts/fault-mounts.sh mounts as root, named by ") + variable;
    }
}

const FaultCase kFaults[] = {
    // No byte of the new signature finds room beside the target: the user is told, and the target is as it was
    // (here: not there, as the full file system had no room for the test's own signature either).
    {"TargetOnAFullDisk", [](Scene& s) { OnMount(s, "ORVO_FULL_DIR", UniqueName("sig")); },
     engine::IoErrorMessage(112)},
    {"TargetOnAFullDiskInTheRevOrder",
     [](Scene& s) {
         OnMount(s, "ORVO_FULL_DIR", UniqueName("sig"));
         s.keys = "Rev=1\r\n";
     },
     engine::IoErrorMessage(112)},
    // The file system holds a signature from before it became read-only.
    {"TargetOnAReadOnlyDisk", [](Scene& s) { OnMount(s, "ORVO_READ_ONLY_DIR", "Signature.txt"); },
     engine::IoErrorMessage(5)},
    {"TargetFolderMissing", [](Scene& s) { s.target = s.dir.Path("nowhere") + "/sig.txt"; }, kCannotWrite},
    {"TargetHeldByAnotherProgram", [](Scene& s) { s.holdPath = s.target; }, engine::IoErrorMessage(32)},
    // Another program's pass in the Rev order holds the temporary file from writing the header to reading it back.
    {"TemporaryFileHeldByAnotherProgram",
     [](Scene& s) {
         s.keys = "Rev=1\r\n";
         s.holdPath = s.dir.Path("Orvo.tmp");
     },
     engine::IoErrorMessage(32)},
    // Another pass over the same target is between its move and its end, holding what it moved.
    {"FileBesideTheTargetHeldByAnotherProgram", [](Scene& s) { s.holdPath = Beside(s.target); },
     engine::IoErrorMessage(32)},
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
     engine::IoErrorMessage(32)},
    // A named pipe where the settings file should be would hold a reader up until some program writes into it:
    // it is refused at once, by the profile reader (which then gives the defaults) and by the writer.
    {"SettingsFileIsANamedPipe",
     [](Scene& s) {
#ifdef _WIN32
         s.cannot = "Wine opens a named pipe in its server, where a reader's open would stall every program";
#else
         s.cannot = mkfifo(s.dir.Path("Orvo.ini.pipe").c_str(), 0666) == 0 ? "" : "cannot make a named pipe";
         s.keys = "pipe";
#endif
     },
     engine::IoErrorMessage(5)},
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
    if (scene.keys == "pipe") {
        std::filesystem::rename(scene.dir.Path("Orvo.ini.pipe"), scene.dir.Path("Orvo.ini"));
        scene.keys.clear();
    } else {
        WriteFile(scene.dir.Path("Orvo.ini"), Settings("SigFile=" + scene.target + "\r\n" + scene.keys));
    }

    ProgramResult result;
    {
        std::unique_ptr<HeldFile> held = scene.holdPath.empty() ? nullptr : std::make_unique<HeldFile>(scene.holdPath);
        result = RunProgram(ORVO_LAUNCHER, scene.dir.Path());
    }
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, std::vector<Box>{Warning(GetParam().message)});
    EXPECT_EQ(ReadFile(scene.target), before);
    if (scene.holdPath != Beside(scene.target)) {
        EXPECT_FALSE(std::filesystem::exists(Beside(scene.target)));
    }
    EXPECT_EQ(MailClientLog(scene.dir), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// The last characters of a signature, where a torn one shows.
std::string Tail(const std::string& signature) {
    return testing::PrintToString(signature.substr(signature.size() > 40 ? signature.size() - 40 : 0));
}

#ifndef _WIN32
// The environment that puts a program under the file seam for the files of folder.
testing_support::Environment UnderTheSeam(const std::string& folder) {
    return {{"LD_PRELOAD", ORVO_FILE_SEAM},
            {"ORVO_SEAM_FOLDER", std::filesystem::canonical(folder).string()},
            {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
}

testing_support::Environment UnderTheSeam(const TempDir& dir) { return UnderTheSeam(dir.Path()); }

// A program of the walks below, started under the file seam and held before its k-th operation on the folder's
// files until Go; signals is a folder of its own for the seam's two signal files, records the one where the seam
// keeps what the program wrote.
class PausedProgram {
public:
    PausedProgram(long k, const std::string& program, const TempDir& dir, const TempDir& signals,
                  const TempDir& records)
        : signals_(signals) {
        testing_support::Environment environment = UnderTheSeam(dir);
        environment.emplace_back("ORVO_RECORD_WRITES_TO", records.Path());
        environment.insert(environment.end(), {{"ORVO_PAUSE_BEFORE", std::to_string(k)},
                                               {"ORVO_PAUSE_MARK", signals.Path("paused")},
                                               {"ORVO_PAUSE_GO", signals.Path("go")}});
        std::filesystem::remove(signals.Path("paused"));
        std::filesystem::remove(signals.Path("go"));
        thread_ = std::thread([this, program, environment, path = dir.Path()] {
            result_ = RunProgram(program, path, environment);
            ended_ = true;
        });
    }
    PausedProgram(const PausedProgram&) = delete;
    PausedProgram& operator=(const PausedProgram&) = delete;
    ~PausedProgram() { Finish(); }

    // Waits until the program is held, true, or has ended without coming to its k-th operation, false.
    bool Paused() {
        while (!ended_ && !signals_.Exists("paused")) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return signals_.Exists("paused");
    }

    // Lets the program go on and waits for its end.
    const ProgramResult& Finish() {
        if (thread_.joinable()) {
            signals_.Write("go", "");
            thread_.join();
        }
        return result_;
    }

private:
    const TempDir& signals_;
    ProgramResult result_;
    std::atomic<bool> ended_{false};
    std::thread thread_;
};
#endif

// Many launchers at once on the same targets: a copy that finds a file in use by another says so (32) and ends;
// every target always holds one whole signature. In the Rev order they share the temporary file too.
class ManyCopies : public testing::TestWithParam<bool> {};

TEST_P(ManyCopies, AtOnceLeaveOneWholeSignatureInEachTarget) {
    const bool rev = GetParam();
#ifdef _WIN32
    constexpr int kRounds = 8;
#else
    constexpr int kRounds = 16;
#endif
    constexpr int kCopies = 4;
    TempDir dir;
    // A long header, so that the copies write long enough to meet, and entries of different lengths, so that one
    // written over another's shows.
    // A mail client reads the primary target all the while: the header and the entries carry the marks of a whole
    // signature's first and last lines for it.
    std::string headerText = rev ? "" : "<<first>>\r\n";
    for (int i = 0; i < 4000; ++i) {
        headerText += "Header line " + std::to_string(i) + " of a long header, long enough to take a while\r\n";
    }
    headerText += rev ? "<<last>>\r\n" : "";
    const std::string entryStart = rev ? "<<first>>\r\n" : "", entryEnd = rev ? "" : "<<last>>\r\n";
    const std::string entries[] = {
        entryStart + "Short\r\n" + entryEnd, entryStart + std::string(60, 'm') + "\r\n" + entryEnd,
        entryStart + std::string(80, 'L') + "\r\n" + std::string(80, 'l') + "\r\n" + entryEnd};
    const std::string files = "[Files]\r\nMailClient=" + ProgramPath(ORVO_FAKE_MAIL_CLIENT) +
                              "\r\nSigFile=sig.txt\r\n"
                              "Sig2File=sig2.txt\r\nSigs=3\r\n" +
                              std::string(rev ? "Rev=1\r\n" : "");
    dir.Write("Orvo.ini", files + "[Header]\r\n" + headerText + ";\r\n[Body]\r\n;\r\n" + entries[0] + ";\r\n" +
                              entries[1] + ";\r\n" + entries[2] + ";\r\n");
    std::set<std::string> whole;
    for (const std::string& entry : entries) {
        whole.insert(testing_support::Written(rev ? entry + headerText : headerText + entry));
    }
    ASSERT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).exitCode, 0);
    ProgramResult reader;
    std::thread reading([&] { reader = RunProgram(ORVO_SIGNATURE_READER, dir.Path()); });
    int quiet = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<ProgramResult> results(kCopies);
        std::vector<std::thread> copies;
        for (int copy = 0; copy < kCopies; ++copy) {
            // Natively the first copy is held for a while before one of its file operations, a later one each
            // round; the others start a moment later, and are held again for longer at the operations about the
            // making of the file beside the target, so that they come in at each window of the first's pass.
            testing_support::Environment environment;
#ifndef _WIN32
            environment = UnderTheSeam(dir);
            const std::string held = copy == 0 ? std::to_string(round % 16 + 1) : "1," + std::to_string(copy + 6);
            environment.insert(environment.end(),
                               {{"ORVO_PAUSE_BEFORE", held}, {"ORVO_PAUSE_MS", copy == 0 ? "40" : "25"}});
#endif
            copies.emplace_back([&result = results[copy], &dir, environment] {
                result = RunProgram(ORVO_LAUNCHER, dir.Path(), environment);
            });
        }
        for (std::thread& copy : copies) {
            copy.join();
        }
        for (const ProgramResult& result : results) {
            if (result.boxes.empty()) {
                EXPECT_EQ(result.exitCode, 0);
                ++quiet;
            } else {
                EXPECT_EQ(result.exitCode, 1);
                // The boxes of copies that run at once cover each other's icon for longer than the box reader
                // waits; the icon is held to the warning by the tests of one copy, the caption and text here.
                ASSERT_EQ(result.boxes.size(), 1u);
                const Box& box = result.boxes[0];
                const auto shows = [&box](const Box& expected) {
                    return box.caption == expected.caption && box.text == expected.text;
                };
                EXPECT_TRUE(shows(Warning(engine::IoErrorMessage(32))) || shows(Warning(kDefaultsMet)) ||
                            shows(Warning(kCannotWrite)))
                    << box.caption << " | " << box.text << " | " << box.icon;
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
    dir.Write("stop", "");
    reading.join();
    std::istringstream counts(dir.Read("reads.txt"));
    long reads = -1, empty = -1, partial = -1;
    counts >> reads >> empty >> partial;
    EXPECT_GT(reads, 0);
    EXPECT_EQ(empty, 0) << "of " << reads << " reads";
    EXPECT_EQ(partial, 0) << "of " << reads << " reads";
    EXPECT_GT(quiet, 0) << "no copy ever ran through";
}

INSTANTIATE_TEST_SUITE_P(Orders, ManyCopies, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Rev" : "Normal"; });

// A mail client that reads its signature file at any moment, while launchers write it again and again, always
// reads one whole signature: never an empty file, never the start of one.
TEST(LauncherFaults, AReaderAtAnyMomentSeesOnlyWholeSignatures) {
    constexpr int kRounds = 30;
    TempDir dir;
    std::string headerText = "<<first>>\r\n";
    for (int i = 0; i < 2000; ++i) {
        headerText += "Header line " + std::to_string(i) + " of a header long enough to be read while written\r\n";
    }
    dir.Write("Orvo.ini", "[Files]\r\nMailClient=" + ProgramPath(ORVO_FAKE_MAIL_CLIENT) +
                              "\r\nSigFile=sig.txt\r\nSigs=2\r\n[Header]\r\n" + headerText +
                              ";\r\n[Body]\r\n;\r\nOne\r\n<<last>>\r\n;\r\nTwo\r\n<<last>>\r\n;\r\n");
    ASSERT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).exitCode, 0);
    ProgramResult reader;
    std::thread reading([&] { reader = RunProgram(ORVO_SIGNATURE_READER, dir.Path()); });
    // Two launchers each round. On Windows they start at once; natively the second is held before its j-th file
    // operation while the first runs up to its k-th, for every j and k up to kOperations, so that the first comes
    // in at every window between two of the second's.
    std::atomic<int> written{0};
#ifdef _WIN32
    for (int round = 0; round < kRounds; ++round) {
        std::thread other([&] { written += RunProgram(ORVO_LAUNCHER, dir.Path()).boxes.empty() ? 1 : 0; });
        written += RunProgram(ORVO_LAUNCHER, dir.Path()).boxes.empty() ? 1 : 0;
        other.join();
    }
#else
    constexpr int kOperations = 16;
    TempDir firstSignals, secondSignals, records;
    for (int j = 1; j <= kOperations; ++j) {
        for (int k = 1; k <= kOperations; ++k) {
            PausedProgram second(j, ORVO_LAUNCHER, dir, secondSignals, records);
            second.Paused();
            PausedProgram first(k, ORVO_LAUNCHER, dir, firstSignals, records);
            first.Paused();
            written += second.Finish().boxes.empty() ? 1 : 0;
            written += first.Finish().boxes.empty() ? 1 : 0;
        }
    }
#endif
    dir.Write("stop", "");
    reading.join();
    std::istringstream counts(dir.Read("reads.txt"));
    long reads = -1, empty = -1, partial = -1;
    counts >> reads >> empty >> partial;
    EXPECT_GT(written, 0);
    EXPECT_GT(reads, kRounds) << "the reader hardly ran";
    EXPECT_EQ(empty, 0) << "of " << reads << " reads";
    EXPECT_EQ(partial, 0) << "of " << reads << " reads";
}

// A target that cannot be moved over while a mail client keeps it open for reading is written in place, as it
// always was. On Windows the reader refuses the move, not letting the file be deleted, and the launcher writes in
// place after trying for a while; natively nothing a reader does refuses it, so there the target has a second
// name (a hard link) that a move would part from it, and that name shows the new signature too.
TEST(LauncherFaults, ATargetThatCannotBeMovedOverIsWrittenInPlaceWhileAReaderKeepsItOpen) {
    TempDir dir;
    dir.Write("Orvo.ini", Settings("SigFile=sig.txt\r\n"));
    dir.Write("sig.txt", kOldSignature);
#ifndef _WIN32
    std::filesystem::create_hard_link(dir.Path("sig.txt"), dir.Path("second-name.txt"));
#endif
    ProgramResult result;
    {
        HeldFile reader(dir.Path("sig.txt"), HeldFile::Holder::kReader);
        result = RunProgram(ORVO_LAUNCHER, dir.Path());
    }
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.boxes.empty());
    EXPECT_EQ(kSignatures.count(dir.Read("sig.txt")), 1u) << dir.Read("sig.txt");
#ifndef _WIN32
    EXPECT_EQ(dir.Read("second-name.txt"), dir.Read("sig.txt"));
#endif
    EXPECT_FALSE(dir.Exists(Beside("sig.txt")));
}

// A header of that many lines, long enough for a launcher to be caught writing it.
std::string LongHeaderText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "Header line " + std::to_string(i) + " of a header long enough to be caught writing\r\n";
    }
    return text;
}

// Settings for "sig.txt" with that header and one entry, "Entry".
std::string OneEntrySettings(const std::string& mailClient, const std::string& headerText) {
    return "[Files]\r\nMailClient=" + mailClient + "\r\nSigFile=sig.txt\r\nSigs=1\r\n[Header]\r\n" + headerText +
           ";\r\n[Body]\r\n;\r\nEntry\r\n;\r\n";
}

// The mail client of the launchers that the tests kill: none is started, so that no kill lands while one is being
// created: under Wine a process whose parent is killed at that moment stays suspended for good.
const std::string kMissingMailClient = "missing-mail-client.exe";
const std::vector<Box> kMailClientNotStarted{
    Warning("Could not start missing-mail-client.exe!\rCheck MailClient in Orvo.ini.")};

// A launcher killed while its signature is on its way leaves the previous signature in place and no message:
// nothing is left to show one. The next run writes a whole one and takes away what the killed one left.
TEST(LauncherFaults, KilledWhileWritingLeavesThePreviousSignature) {
    TempDir dir;
    const std::string headerText = LongHeaderText(300000);
    dir.Write("Orvo.ini", OneEntrySettings(kMissingMailClient, headerText));
    dir.Write("sig.txt", kOldSignature);
    const std::string whole = testing_support::Written(headerText + "Entry\r\n");
    {
        testing_support::StartedProgram launcher(ORVO_LAUNCHER, dir.Path());
        // Caught once the new signature has started to grow beside the target.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::error_code missing;
        while (launcher.Running() && std::chrono::steady_clock::now() < giveUp) {
            const std::uintmax_t size = std::filesystem::file_size(dir.Path(Beside("sig.txt")), missing);
            if (!missing && size > 0) break;
            std::this_thread::yield();
        }
        ASSERT_TRUE(launcher.Running()) << "the launcher was done before it could be caught writing";
        launcher.Kill();
    }
    EXPECT_EQ(dir.Read("sig.txt"), kOldSignature);

    ProgramResult next = RunProgram(ORVO_LAUNCHER, dir.Path());
    EXPECT_EQ(next.boxes, kMailClientNotStarted);
    EXPECT_EQ(dir.Read("sig.txt"), whole);
    EXPECT_FALSE(dir.Exists(Beside("sig.txt")));
}

// Launchers killed at moments spread over a whole run: the target always holds the previous signature or a whole
// new one, and what a killed run left beside it is gone after the next run.
TEST(LauncherFaults, KilledAtAnyMomentLeavesAWholeSignature) {
    TempDir dir;
    const std::string headerText = LongHeaderText(100000);
    dir.Write("Orvo.ini", OneEntrySettings(kMissingMailClient, headerText));
    dir.Write("sig.txt", kOldSignature);
    const std::string whole = testing_support::Written(headerText + "Entry\r\n");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).boxes, kMailClientNotStarted);
    const auto runTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    dir.Write("sig.txt", kOldSignature);
    std::mt19937 random(1995);
    std::uniform_int_distribution<long long> moment(0, runTime.count());
    for (int kill = 0; kill < 12; ++kill) {
        {
            testing_support::StartedProgram launcher(ORVO_LAUNCHER, dir.Path());
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            launcher.Kill();
        }
        const std::string signature = dir.Read("sig.txt");
        EXPECT_TRUE(signature == kOldSignature || signature == whole)
            << "kill " << kill << ": " << signature.size() << " bytes, ends " << Tail(signature);
    }
    EXPECT_EQ(RunProgram(ORVO_LAUNCHER, dir.Path()).boxes, kMailClientNotStarted);
    EXPECT_EQ(dir.Read("sig.txt"), whole);
    EXPECT_FALSE(dir.Exists(Beside("sig.txt")));
}

#ifndef _WIN32
// A read of the settings file that fails (a failing disk, here a read(2) made to fail past the first 64 KiB) is
// reported with its number and never taken for the end of the file: the target keeps its signature.
class FailingReads : public testing::TestWithParam<bool> {};

TEST_P(FailingReads, OfTheSettingsFileAreReportedAndKeepTheSignature) {
    TempDir dir;
    std::string headerText;
    for (int i = 0; i < 3000; ++i) {
        headerText += "Header line " + std::to_string(i) + " of a header that reaches past the first read\r\n";
    }
    dir.Write("Orvo.ini", Settings("SigFile=sig.txt\r\n" + std::string(GetParam() ? "Rev=1\r\n" : ""),
                                   "[Header]\r\n" + headerText + ";\r\n"));
    dir.Write("sig.txt", kOldSignature);
    ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path(),
                                      {{"LD_PRELOAD", ORVO_FAILING_READS},
                                       {"ORVO_FAIL_READS_OF", "Orvo.ini"},
                                       {"ORVO_FAIL_READS_AFTER", "65536"},
                                       {"ASAN_OPTIONS", "verify_asan_link_order=0"}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, std::vector<Box>{Warning(engine::IoErrorMessage(30))});
    EXPECT_EQ(dir.Read("sig.txt"), kOldSignature);
    EXPECT_FALSE(dir.Exists(Beside("sig.txt")));
    EXPECT_EQ(MailClientLog(dir), "");
}

INSTANTIATE_TEST_SUITE_P(Orders, FailingReads, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Rev" : "Normal"; });

// A write that fails only when the file beside the target is closed (as a network file system reports it) is
// reported, and the target keeps its previous signature.
TEST_P(FailingReads, AFailingCloseOfTheNewSignatureIsReportedAndKeepsTheOldOne) {
    TempDir dir;
    dir.Write("Orvo.ini", Settings("SigFile=sig.txt\r\n" + std::string(GetParam() ? "Rev=1\r\n" : "")));
    dir.Write("sig.txt", kOldSignature);
    testing_support::Environment environment = UnderTheSeam(dir);
    environment.emplace_back("ORVO_FAIL_CLOSE_OF", Beside("sig.txt"));
    ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path(), environment);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, std::vector<Box>{Warning(engine::IoErrorMessage(29))});
    EXPECT_EQ(dir.Read("sig.txt"), kOldSignature);
    EXPECT_FALSE(dir.Exists(Beside("sig.txt")));
}

// A signature only its owner may read is never readable by others on its way: the file beside it is held up at
// every file operation of a launcher in turn and looked at. A new signature in a folder only its owner may enter
// is his alone too.
TEST(LauncherFaults, APrivateSignatureIsNeverReadableByOthersWhileItIsWritten) {
    namespace fs = std::filesystem;
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    dir.Write("Orvo.ini", Settings("SigFile=sig.txt\r\n"));
    dir.Write("sig.txt", kOldSignature);
    fs::permissions(dir.Path("sig.txt"), fs::perms::owner_read | fs::perms::owner_write);
    TempDir signals;
    TempDir records;
    int seen = 0;
    for (long k = 1;; ++k) {
        PausedProgram launcher(k, ORVO_LAUNCHER, dir, signals, records);
        if (!launcher.Paused()) {
            break;
        }
        std::error_code missing;
        const fs::perms mode = fs::status(dir.Path(Beside("sig.txt")), missing).permissions();
        if (!missing && fs::exists(dir.Path(Beside("sig.txt")))) {
            ++seen;
            EXPECT_EQ(mode & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
                << "before operation " << k;
        }
        EXPECT_EQ(launcher.Finish().exitCode, 0);
    }
    EXPECT_GT(seen, 0);
    EXPECT_EQ(fs::status(dir.Path("sig.txt")).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    TempDir privateDir;
    fs::permissions(privateDir.Path(), fs::perms::owner_all);
    privateDir.Write("Orvo.ini", Settings("SigFile=sig.txt\r\n"));
    EXPECT_EQ(RunProgram(ORVO_LAUNCHER, privateDir.Path()).exitCode, 0);
    EXPECT_EQ(fs::status(privateDir.Path("sig.txt")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Each open, read, write, close and move of the settings file and of the files of an Outlook set (its three files
// and the files beside them) made to fail in turn, one per run: the launcher either writes the whole set from one
// draw and says nothing, or says why in one warning, starts no mail client and leaves the previous set byte for
// byte, or no file where there was none, and nothing beside it or beside the settings file. Walked until a run
// meets no operation left to fail.
class SetFaults : public testing::TestWithParam<bool> {};

TEST_P(SetFaults, AtEveryFileOperationLeaveTheWholeNewSetOrTheWholePreviousOne) {
    const bool previous = GetParam();
    const char* const kSet[] = {"Mine.htm", "Mine.rtf", "Mine.txt"};
    const char* const kEntries[] = {"First", "Second", "Third"};
    long failed = 0;
    long written = 0;
    for (long k = 1;; ++k) {
        ASSERT_LT(k, 500) << "the walk does not end";
        TempDir dir;
        TempDir signals;
        std::filesystem::create_directory(dir.Path("sigs"));
        if (previous) {
            for (const char* file : kSet) {
                dir.Write(std::string("sigs/") + file, std::string("previous ") + file);
            }
        }
        dir.Write("Orvo.ini", Settings("SigFile=\r\nSig3File=outlook:" + dir.Path("sigs") + "/Mine\r\n"));
        testing_support::Environment environment = UnderTheSeam(dir);
        environment.insert(environment.end(),
                           {{"ORVO_FAIL_OPERATION", std::to_string(k)}, {"ORVO_FAIL_MARK", signals.Path("failed")}});
        const ProgramResult result = RunProgram(ORVO_LAUNCHER, dir.Path(), environment);
        if (!signals.Exists("failed")) {
            EXPECT_EQ(result.exitCode, 0) << "no operation failed";
            break;
        }
        const std::string run = "operation " + std::to_string(k) + " failing";
        const auto namesIn = [](const std::string& folder) {
            std::set<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                names.insert(entry.path().filename().string());
            }
            return names;
        };
        const std::set<std::string> left = namesIn(dir.Path("sigs"));
        std::set<std::string> settingsFolder = namesIn(dir.Path());
        if (result.exitCode == 0) {
            EXPECT_NE(MailClientLog(dir), "") << run;
            settingsFolder.erase("mailclient.log");
        }
        EXPECT_EQ(settingsFolder, (std::set<std::string>{"Orvo.ini", "sigs"})) << run;
        if (result.exitCode == 0) {
            ++written;
            EXPECT_TRUE(result.boxes.empty()) << run;
            EXPECT_EQ(left, (std::set<std::string>(std::begin(kSet), std::end(kSet)))) << run;
            const std::string text = dir.Read("sigs/Mine.txt");
            const char* const* entry = std::find_if(std::begin(kEntries), std::end(kEntries),
                                                    [&](const char* e) { return text.find(e) != std::string::npos; });
            ASSERT_NE(entry, std::end(kEntries)) << run << ": " << text;
            EXPECT_NE(dir.Read("sigs/Mine.htm").find(*entry), std::string::npos) << run;
            EXPECT_NE(dir.Read("sigs/Mine.rtf").find(*entry), std::string::npos) << run;
            continue;
        }
        ++failed;
        EXPECT_EQ(result.exitCode, 1) << run;
        ASSERT_EQ(result.boxes.size(), 1u) << run;
        EXPECT_EQ(result.boxes[0].icon, "warning") << run;
        if (previous) {
            EXPECT_EQ(left, (std::set<std::string>(std::begin(kSet), std::end(kSet)))) << run;
            for (const char* file : kSet) {
                EXPECT_EQ(dir.Read(std::string("sigs/") + file), std::string("previous ") + file) << run;
            }
        } else {
            EXPECT_EQ(left, std::set<std::string>{}) << run;
        }
    }
    std::cout << failed << " failures reported, " << written << " runs wrote the set despite the failure\n";
    EXPECT_GT(failed, 10);
}

INSTANTIATE_TEST_SUITE_P(Sets, SetFaults, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Previous" : "None"; });

// The interleavings of two programs' file operations at one folder (two launchers, or a launcher and the
// rotator's write) that pauses before them can give: the second is held before its j-th operation while the
// first runs up to its k-th, for every j and k; then the second runs to its end, and then the first. After each,
// the target holds one whole signature (the previous one only where both reported a failure), the round in
// "Orvo.drw" never holds an entry twice and holds the one the target shows, nothing is left beside the files one
// program alone leaves, and a program that did not write says so.
struct Pairing {
    const char* name;
    std::string keys;
    const char* second = ORVO_LAUNCHER;  // the program held at its j-th operation; the first is a launcher
};

class Interleavings : public testing::TestWithParam<Pairing> {};

TEST_P(Interleavings, OfTwoProgramsLeaveOneWholeSignatureAndAConsistentRound) {
    constexpr int kEntries = 6;
    std::string body = "[Body]\r\n";
    std::set<std::string> whole{kOldSignature};
    std::map<std::string, int> entryOf;
    const bool rev = GetParam().keys.find("Rev=1") != std::string::npos;
    for (int i = 1; i <= kEntries; ++i) {
        body += ";\r\nEntry " + std::to_string(i) + "\r\n";
    }
    const std::string settings = "[Files]\r\nMailClient=" + ProgramPath(ORVO_FAKE_MAIL_CLIENT) +
                                 "\r\nSigFile=sig.txt\r\n" + GetParam().keys + "[Header]\r\n-- \r\nHeader\r\n;\r\n" +
                                 body + ";\r\n";
    for (int i = 1; i <= kEntries; ++i) {
        const std::string entry = "Entry " + std::to_string(i) + "\r\n";
        const std::string signature =
            testing_support::Written(rev ? entry + "-- \r\nHeader\r\n" : "-- \r\nHeader\r\n" + entry);
        whole.insert(signature);
        entryOf[signature] = i;
    }
    // What one launcher alone leaves in the folder (in the Rev order the temporary file, with a draw the round and
    // its lock file) is all that two may leave, with the log of the mail client they start.
    std::set<std::string> kept{"mailclient.log"};
    {
        TempDir alone;
        alone.Write("Orvo.ini", settings);
        for (const char* program : {ORVO_LAUNCHER, GetParam().second}) {
            ASSERT_EQ(RunProgram(program, alone.Path()).exitCode, 0);
            for (const auto& entry : std::filesystem::directory_iterator(alone.Path())) {
                kept.insert(entry.path().filename().string());
            }
        }
    }
    TempDir firstSignals;
    TempDir secondSignals;
    long schedules = 0;
    bool secondPaused = true;
    for (long j = 1; secondPaused; ++j) {
        bool firstPaused = true;
        for (long k = 1; firstPaused; ++k) {
            TempDir dir;
            dir.Write("Orvo.ini", settings);
            dir.Write("sig.txt", kOldSignature);
            TempDir records;
            PausedProgram second(j, GetParam().second, dir, secondSignals, records);
            secondPaused = second.Paused();
            PausedProgram first(k, ORVO_LAUNCHER, dir, firstSignals, records);
            firstPaused = first.Paused();
            const ProgramResult secondResult = second.Finish();
            const ProgramResult firstResult = first.Finish();
            ++schedules;
            const std::string schedule = std::string(GetParam().name) + ", the second held before operation " +
                                         std::to_string(j) + ", the first before " + std::to_string(k);
            int succeeded = 0;
            for (const ProgramResult* result : {&firstResult, &secondResult}) {
                if (result->exitCode == 0 && result->boxes.empty()) {
                    ++succeeded;
                } else {
                    EXPECT_EQ(result->exitCode, 1) << schedule;
                    EXPECT_EQ(result->boxes, std::vector<Box>{Warning(engine::IoErrorMessage(32))}) << schedule;
                }
            }
            // Nothing here refuses a move: a signature written into the target by its name is one written into
            // the live file, under a reader's eyes.
            for (const auto& record : std::filesystem::directory_iterator(records.Path())) {
                const std::string name = record.path().filename().string();
                EXPECT_NE(name.substr(name.find('.') + 1), "sig.txt") << schedule << ": written in place";
            }
            const std::string signature = dir.Read("sig.txt");
            EXPECT_EQ(whole.count(signature), 1u)
                << schedule << ": " << signature.size() << " bytes, ends " << Tail(signature);
            EXPECT_EQ(signature == kOldSignature, succeeded == 0) << schedule << ": " << succeeded << " wrote";
            for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
                EXPECT_EQ(kept.count(entry.path().filename().string()), 1u) << schedule << " left " << entry.path();
            }
            if (GetParam().keys.find("Draw=") != std::string::npos && succeeded > 0) {
                std::istringstream state(dir.Read("Orvo.drw"));
                std::string line;
                while (std::getline(state, line) && line.rfind("last=", 0) != 0) {
                }
                std::map<int, int> drawn;
                int number = 0, count = 0;
                while (state >> number >> count) drawn[number] = count;
                for (const auto& [number, times] : drawn) {
                    EXPECT_EQ(times, 1) << schedule << ": entry " << number << "\n" << dir.Read("Orvo.drw");
                }
                EXPECT_LE(drawn.size(), static_cast<std::size_t>(succeeded + 1)) << schedule;
                if (entryOf.count(signature)) {
                    EXPECT_EQ(drawn.count(entryOf[signature]), 1u) << schedule << "\n" << dir.Read("Orvo.drw");
                }
            }
        }
    }
    std::cout << GetParam().name << ": " << schedules << " schedules walked\n";
    EXPECT_GT(schedules, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Pairings, Interleavings,
    testing::Values(Pairing{"Normal", ""}, Pairing{"Rev", "Rev=1\r\n"}, Pairing{"Shuffle", "Draw=Shuffle\r\n"},
                    Pairing{"ShuffleRev", "Draw=Shuffle\r\nRev=1\r\n"},
                    Pairing{"LauncherAndRotator", "", ORVO_ROTATOR_PASS},
                    Pairing{"LauncherAndRotatorRevShuffle", "Draw=Shuffle\r\nRev=1\r\n", ORVO_ROTATOR_PASS}),
    [](const testing::TestParamInfo<Pairing>& info) { return std::string(info.param.name); });
#endif

}  // namespace
