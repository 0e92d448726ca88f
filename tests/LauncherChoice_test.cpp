// The launcher's choice of the signature end to end: its check of the settings file (natively on standard output,
// on Windows in a box) and the no-repeat draw shared by many launchers started at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/model/Settings.h"
#include "platform/LineEnds.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/WrittenLines.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

using testing_support::ProgramPath;
using testing_support::TempDir;

struct CheckRun {
    int exitCode = -1;
    std::string report;  // the settings file's part, lines separated by '\r', as the program shows them
};

// The settings file's part of a report, before the mail clients' part that follows it after an empty line.
std::string SettingsPart(const std::string& report) { return report.substr(0, report.find("\r\rMail clients:")); }

// The launcher with --check in dir: natively its standard output, on Windows its one box.
CheckRun RunCheck(const TempDir& dir) {
#ifdef _WIN32
    const testing_support::ProgramResult result =
        testing_support::RunProgram(ORVO_LAUNCHER, dir.Path(), {}, {"--check"});
    EXPECT_EQ(result.boxes.size(), 1u);
    if (!result.boxes.empty()) {
        EXPECT_EQ(result.boxes[0].icon, "information");
    }
    return {result.exitCode, result.boxes.empty() ? "" : SettingsPart(result.boxes[0].text)};
#else
    // A home of its own, where no mail client keeps settings that the check would report.
    const std::string command = "cd '" + dir.Path() + "' && HOME='" + dir.Path() + "' XDG_CONFIG_HOME='" + dir.Path() +
                                "' '" + ORVO_LAUNCHER + "' --check";
    FILE* pipe = popen(command.c_str(), "r");
    CheckRun run;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
        run.report.append(buffer, got);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!run.report.empty() && run.report.back() == '\n') run.report.pop_back();
    for (char& c : run.report) {
        if (c == '\n') c = '\r';
    }
    run.report = SettingsPart(run.report);
    return run;
#endif
}

std::string ReadHostFile(const std::string& hostPath) {
    std::ifstream in(ProgramPath(hostPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes the file path names, and its folders, as an installed program would have them.
void Place(const std::string& path) {
    const std::filesystem::path file(path);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    std::ofstream(file).put('\n');
}

TEST(LauncherCheck, FindsNothingInTheExampleOnAMachineWithItsMailClient) {
    TempDir dir;
    dir.Write("Orvo.ini", ReadHostFile(std::string(ORVO_SOURCE_DIR) + "/examples/Orvo.ini"));
    testing_support::ScopedWorkingDirectory inDir(dir.Path());
    const engine::TSettings settings = engine::LoadSettings(dir.Path("Orvo.ini"));
    Place(settings.MailClient);
    if (std::filesystem::path(settings.SigFile).has_parent_path()) {
        std::filesystem::create_directories(std::filesystem::path(settings.SigFile).parent_path());
    }
    const CheckRun run = RunCheck(dir);
    EXPECT_EQ(run.report, dir.Path("Orvo.ini") + ": nothing to report");
    EXPECT_EQ(run.exitCode, 0);
}

TEST(LauncherCheck, ListsEachFindingWithItsLineAndEndsWithOne) {
    TempDir dir;
    dir.Write("Orvo.ini",
              "[Files]\r\nMailClient=Orvo.ini\r\nSigFile=sig.txt\r\nSigs=5\r\n[Header]\r\nAnn\r\n;\r\n"
              "[Body]\r\n;\r\nOne\r\n; weight=2\r\nTwo\r\n;\r\n");
    const CheckRun run = RunCheck(dir);
    const std::string path = dir.Path("Orvo.ini");
    EXPECT_EQ(run.report, path + ":4: Sigs=5 but the body holds 2 entries: draws beyond them give the header alone\r" +
                              path + ":5: the header text has no \"-- \" separator line\r" + path +
                              ":11: \"weight=2\" has no effect without a Draw key in [Files]");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(dir.Exists("sig.txt"));
}

// The signatures that launchers started one after another wrote to sig.txt; the mail client is not there, which
// each reports after its pass.
std::set<std::string> SignaturesWritten(const TempDir& dir, int launchers) {
    std::set<std::string> written;
    for (int i = 0; i < launchers; ++i) {
        testing_support::RunProgram(ORVO_LAUNCHER, dir.Path());
        written.insert(dir.Read("sig.txt"));
    }
    return written;
}

// What the check says of a file is what the programs then do with it: each finding (or its absence) next to the
// signatures that real launchers write from the same file.
struct TrueCheckCase {
    const char* name;
    std::string file;
    std::vector<std::string> findings;  // "line: text" after the path
    std::set<std::string> signatures;   // every one written over a whole round of the shuffle
};

class LauncherCheckIsTrue : public testing::TestWithParam<TrueCheckCase> {};

TEST_P(LauncherCheckIsTrue, OfTheSignaturesTheLauncherWrites) {
    TempDir dir;
    dir.Write("Orvo.ini", GetParam().file);
    const std::string path = dir.Path("Orvo.ini");
    std::string expected;
    for (const std::string& finding : GetParam().findings) {
        expected += (expected.empty() ? "" : "\r") + path + ":" + finding;
    }
    EXPECT_EQ(RunCheck(dir).report, expected);
    std::set<std::string> signatures;
    for (const std::string& signature : GetParam().signatures) signatures.insert(testing_support::Written(signature));
    EXPECT_EQ(SignaturesWritten(dir, 2 * static_cast<int>(signatures.size())), signatures);
}

const std::string kMissingClient = "MailClient=missing-mail-client.exe";
const std::string kNoClient = "MailClient names no file that is there: missing-mail-client.exe";
// Windows' line rules end no line at a line feed alone; its profile reader does, everywhere.
const bool kWindowsLineEnds = !platform::TextLineRules().lineFeedEndsLine;

INSTANTIATE_TEST_SUITE_P(
    Findings, LauncherCheckIsTrue,
    testing::Values(
        // The draw keeps to the entries there are, however large Sigs is.
        TrueCheckCase{"SigsAboveTheEntriesWithADrawKey",
                      "[Files]\r\n" + kMissingClient +
                          "\r\nSigFile=sig.txt\r\nDraw=Shuffle\r\nSigs=5\r\n"
                          "[Header]\r\n-- \r\n;\r\n[Body]\r\n;\r\nOne\r\n;\r\nTwo\r\n;\r\n",
                      {"2: " + kNoClient, "5: Sigs=5 but the body holds 2 entries: the draw keeps to those"},
                      {"-- \r\nOne\r\n", "-- \r\nTwo\r\n"}},
        // The settings of a [Files] section after [Body] are used, and its lines go out with the entry they are in.
        TrueCheckCase{
            "FilesAfterTheBody",
            "[Header]\r\n-- \r\n;\r\n[Body]\r\n;\r\nOne\r\n;\r\n[Files]\r\n" + kMissingClient +
                "\r\nSigFile=sig.txt\r\nDraw=Shuffle\r\n",
            {"8: the [Files] section stands in entry 2: its settings are used, and a signature of that "
             "entry carries its lines",
             "9: " + kNoClient},
            {"-- \r\nOne\r\n", "-- \r\n[Files]\r\n" + kMissingClient + "\r\nSigFile=sig.txt\r\nDraw=Shuffle\r\n"}},
        // The profile reader reads past a Ctrl-Z, the writer stops there.
        TrueCheckCase{"FilesAfterTheEndOfFileMark",
                      "[Header]\r\n-- \r\n;\r\n[Body]\r\n;\r\nOne\r\n;\r\nTwo\r\n\x1a\r\n[Files]\r\n" + kMissingClient +
                          "\r\nSigFile=sig.txt\r\nDraw=Shuffle\r\n",
                      {"10: the [Files] section stands after the end-of-file mark (Ctrl-Z): its settings are used, "
                       "though the signatures end at the mark",
                       "11: " + kNoClient},
                      {"-- \r\nOne\r\n", "-- \r\nTwo\r\n"}},
        // A file saved with Unix line ends: on Windows its settings are used while the rest is one line of text.
        TrueCheckCase{
            "UnixLineEnds",
            "[Files]\n" + kMissingClient + "\nSigFile=sig.txt\nDraw=Shuffle\n[Header]\n-- \n;\n[Body]\n;\nOne\n;\n",
            kWindowsLineEnds ? std::vector<std::string>{" no [Header] section line: signatures carry no header "
                                                        "text",
                                                        " no [Body] section line: signatures carry no entry",
                                                        "1: a line feed without a carriage return does not "
                                                        "end a line (Unix line ends?)",
                                                        "2: " + kNoClient}
                             : std::vector<std::string>{"2: " + kNoClient},
            kWindowsLineEnds ? std::set<std::string>{""} : std::set<std::string>{"-- \r\nOne\r\n"}},
        // A mark saved in front of the first line takes no section away.
        TrueCheckCase{"MarkBeforeTheHeader",
                      "\xEF\xBB\xBF[Header]\r\n-- \r\nAnn\r\n;\r\n[Files]\r\n" + kMissingClient +
                          "\r\nSigFile=sig.txt\r\nDraw=Shuffle\r\n[Body]\r\n;\r\nOne\r\n;\r\n",
                      {"6: " + kNoClient},
                      {"-- \r\nAnn\r\nOne\r\n"}},
        TrueCheckCase{"MarkBeforeTheBody",
                      "\xEF\xBB\xBF[Body]\r\n;\r\nOne\r\n;\r\n[Files]\r\n" + kMissingClient +
                          "\r\nSigFile=sig.txt\r\nDraw=Shuffle\r\n",
                      {" no [Header] section line: signatures carry no header text",
                       "5: the [Files] section stands in entry 2: its settings are used, and a signature of that "
                       "entry carries its lines",
                       "6: " + kNoClient},
                      {"One\r\n", "[Files]\r\n" + kMissingClient + "\r\nSigFile=sig.txt\r\nDraw=Shuffle\r\n"}}),
    [](const testing::TestParamInfo<TrueCheckCase>& info) { return std::string(info.param.name); });

// The round in the state file: how often each entry came in it.
std::map<int, int> DrawnInRound(const std::string& state) {
    std::map<int, int> drawn;
    std::istringstream in(state);
    std::string line;
    while (std::getline(in, line) && line.rfind("last=", 0) != 0) {
    }
    int number = 0, count = 0;
    while (in >> number >> count) drawn[number] = count;
    return drawn;
}

#ifndef _WIN32
// What a launcher with --print in dir writes to its standard output: the signature it drew.
std::string PrintedSignature(const TempDir& dir) {
    const std::string command = "cd '" + dir.Path() + "' && '" + ORVO_LAUNCHER + "' --print";
    FILE* pipe = popen(command.c_str(), "r");
    std::string printed;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
        printed.append(buffer, got);
    }
    pclose(pipe);
    return printed;
}
#endif

TEST(LauncherShuffle, LaunchersStartedAtOnceNeverDrawAnEntryTwiceInARound) {
    constexpr int kEntries = 6;
    TempDir dir;
    std::string body = "[Body]\r\n";
    for (int i = 1; i <= kEntries; ++i) body += ";\r\nEntry " + std::to_string(i) + "\r\n";
    dir.Write("Orvo.ini",
              "[Files]\r\nMailClient=missing-mail-client.exe\r\nSigFile=sig.txt\r\nDraw=Shuffle\r\n"
              "[Header]\r\n-- \r\n;\r\n" +
                  body + ";\r\n");
    // Each batch of as many launchers as there are entries starts a round of its own. Natively they print what
    // they draw, so that nothing keeps one from drawing: the six entries come once each. On Windows launchers
    // that meet another one's pass at the signature file end with its sharing violation (32) before they draw;
    // the round then holds fewer entries, but never one twice.
    for (int batch = 0; batch < 4; ++batch) {
        std::filesystem::remove(dir.Path("Orvo.drw"));
        std::vector<std::string> printed(kEntries);
        std::vector<std::thread> launchers;
        for (std::string& signature : printed) {
#ifdef _WIN32
            launchers.emplace_back([&dir] { testing_support::RunProgram(ORVO_LAUNCHER, dir.Path()); });
            (void)signature;
#else
            launchers.emplace_back([&dir, &signature] { signature = PrintedSignature(dir); });
#endif
        }
        for (std::thread& launcher : launchers) launcher.join();
        const std::map<int, int> drawn = DrawnInRound(dir.Read("Orvo.drw"));
        for (const auto& [entry, count] : drawn) {
            EXPECT_EQ(count, 1) << "entry " << entry << " in batch " << batch << "\n" << dir.Read("Orvo.drw");
        }
        EXPECT_FALSE(drawn.empty());
#ifndef _WIN32
        std::map<int, int> written;
        for (const std::string& signature : printed) {
            const std::size_t at = signature.find("Entry ");
            ASSERT_NE(at, std::string::npos) << signature;
            ++written[std::stoi(signature.substr(at + 6))];
        }
        EXPECT_EQ(written.size(), static_cast<std::size_t>(kEntries)) << "in batch " << batch;
        EXPECT_EQ(drawn.size(), static_cast<std::size_t>(kEntries)) << "in batch " << batch;
#endif
    }
}

}  // namespace
