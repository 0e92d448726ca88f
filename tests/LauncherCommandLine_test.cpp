// The native launcher's command line: the signature on standard output, another folder's settings, help, version
// and the answer to a wrong command line, seen on the program's standard streams and in its folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "support/LauncherSettings.h"
#include "support/SignatureReaders.h"
#include "support/TempDir.h"
#include "support/WrittenLines.h"

namespace {

using testing_support::kBody;
using testing_support::kHeader;
using testing_support::kNotFound;
using testing_support::kSignatures;
using testing_support::TempDir;

struct Streams {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the launcher (or program, a link to it) with arguments in workingDir and collects both of its standard
// streams until it ends; with output, its standard output goes to that file instead.
Streams RunLauncher(const std::vector<std::string>& arguments, const std::string& workingDir,
                    const std::string& program = ORVO_LAUNCHER, const char* output = nullptr) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    pid_t child = fork();
    if (child == 0) {
        dup2(output ? open(output, O_WRONLY) : out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        if (chdir(workingDir.c_str()) != 0) _exit(127);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    Streams streams;
    pollfd open[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&streams.out, &streams.err};
    int left = 2;
    while (left > 0 && poll(open, 2, 10000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (open[i].revents == 0) continue;
            char buffer[4096];
            ssize_t got = read(open[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                close(open[i].fd);
                open[i].fd = -1;
                --left;
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    streams.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return streams;
}

const std::string kSettings = "[Files]\r\nMailClient=/bin/touch\r\nCmdLine=started\r\nSigFile=sig.txt\r\nSigs=3\r\n";

TEST(LauncherPrint, WritesOneSignatureToStandardOutputAndNothingElse) {
    TempDir dir;
    dir.Write("Orvo.ini", kSettings + "Sig2File=sig2.txt\r\n" + kHeader + kBody);
    Streams run = RunLauncher({"--print"}, dir.Path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(kSignatures.count(run.out), 1u) << run.out;
    usleep(200000);
    for (const char* name : {"sig.txt", "sig2.txt", "Orvo.tmp", "started"}) {
        EXPECT_FALSE(dir.Exists(name)) << name;
    }
}

TEST(LauncherPrint, RevPutsTheEntryFirstWithoutATemporaryFile) {
    TempDir dir;
    dir.Write("Orvo.ini", kSettings + "Rev=1\r\n" + kHeader + kBody);
    Streams run = RunLauncher({"-p"}, dir.Path());
    EXPECT_EQ(run.exitCode, 0);
    const std::string header = testing_support::Written("-- \r\nAnn Example\r\n");
    ASSERT_GT(run.out.size(), header.size());
    EXPECT_EQ(run.out.substr(run.out.size() - header.size()), header);
    EXPECT_EQ(kSignatures.count(header + run.out.substr(0, run.out.size() - header.size())), 1u) << run.out;
    EXPECT_FALSE(dir.Exists("Orvo.tmp"));
}

TEST(LauncherPrint, FreshSignaturesAcrossCalls) {
    TempDir dir;
    dir.Write("Orvo.ini", kSettings + kHeader + kBody);
    std::set<std::string> seen;
    for (int i = 0; i < 30 && seen.size() < 2; ++i) {
        seen.insert(RunLauncher({"--print"}, dir.Path()).out);
        usleep(3000);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST(LauncherPrint, MissingSettingsFileIsReportedOnStandardErrorOnly) {
    TempDir dir;
    Streams run = RunLauncher({"--print"}, dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Orvo.ini was not found!\nSee Orvo Help!"), std::string::npos) << run.err;
}

struct FolderCase {
    const char* name;
    std::vector<std::string> arguments;  // "DIR" stands for the settings folder
};

class LauncherFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(LauncherFolder, UsesTheSettingsOfTheFolderAsIfStartedThere) {
    TempDir settings;
    TempDir elsewhere;
    settings.Write("Orvo.ini", kSettings + kHeader + kBody);
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments) {
        const std::size_t at = argument.find("DIR");
        arguments.push_back(at == std::string::npos ? argument : argument.substr(0, at) + settings.Path());
    }
    Streams run = RunLauncher(arguments, elsewhere.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(kSignatures.count(settings.Read("sig.txt")), 1u);
    EXPECT_FALSE(elsewhere.Exists("sig.txt"));
    for (int i = 0; i < 100 && !settings.Exists("started"); ++i) usleep(50000);
    EXPECT_TRUE(settings.Exists("started"));
}

INSTANTIATE_TEST_SUITE_P(Spellings, LauncherFolder,
                         testing::Values(FolderCase{"ShortApart", {"-C", "DIR"}},
                                         FolderCase{"ShortAttached", {"-CDIR"}},
                                         FolderCase{"LongWithEquals", {"--directory=DIR"}},
                                         FolderCase{"LongAbbreviatedApart", {"--dir", "DIR"}}),
                         [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(LauncherCommandLine, HelpAndVersionGoToStandardOutput) {
    TempDir dir;
    Streams help = RunLauncher({"--help"}, dir.Path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: launcher [--print [--target N] [--html]] [--check] [--setup [--yes]] "
                             "[--undo-setup] [-C DIR] [--help] [--version]\n",
                             0),
              0u)
        << help.out;
    EXPECT_NE(help.out.find("--print"), std::string::npos);
    Streams version = RunLauncher({"--version"}, dir.Path());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "launcher (Orvo95) " ORVO_EXPECTED_VERSION "\n");
    EXPECT_FALSE(dir.Exists("sig.txt"));
}

// Whatever the launcher writes to standard output, a write that is lost there (to a full disk) ends it with exit
// status 1 and says so on standard error.
struct LostOutputCase {
    const char* name;
    std::vector<std::string> arguments;
};

class LostOutput : public testing::TestWithParam<LostOutputCase> {};

TEST_P(LostOutput, EndsTheLauncherWithExitCodeOne) {
    TempDir dir;
    dir.Write("Orvo.ini", kSettings + kHeader + kBody);
    const Streams streams = RunLauncher(GetParam().arguments, dir.Path(), ORVO_LAUNCHER, "/dev/full");
    EXPECT_EQ(streams.exitCode, 1) << streams.err;
    EXPECT_FALSE(streams.err.empty());
}

INSTANTIATE_TEST_SUITE_P(Outputs, LostOutput,
                         testing::Values(LostOutputCase{"Check", {"--check"}}, LostOutputCase{"Print", {"--print"}},
                                         LostOutputCase{"PrintTarget", {"--print", "--target", "1"}},
                                         LostOutputCase{"Help", {"--help"}}, LostOutputCase{"Version", {"--version"}}),
                         [](const testing::TestParamInfo<LostOutputCase>& info) {
                             return std::string(info.param.name);
                         });

// Installed, the launcher is orvo95-launcher, and its messages say so.
TEST(LauncherCommandLine, MessagesNameTheCommandItWasStartedAs) {
    TempDir dir;
    const std::string installed = dir.Path("orvo95-launcher");
    ASSERT_EQ(symlink(ORVO_LAUNCHER, installed.c_str()), 0);
    const std::string missing = dir.Path("missing");
    const struct {
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
    } cases[] = {
        {{"--help"},
         "Usage: orvo95-launcher [--print [--target N] [--html]] [--check] [--setup [--yes]] [--undo-setup] [-C DIR] "
         "[--help] [--version]\n",
         ""},
        {{"--version"}, "orvo95-launcher (Orvo95) " ORVO_EXPECTED_VERSION "\n", ""},
        {{"--bogus"},
         "",
         "orvo95-launcher: unrecognized option '--bogus'\n"
         "Usage: orvo95-launcher [--print [--target N] [--html]] [--check] [--setup [--yes]] [--undo-setup] [-C DIR] "
         "[--help] [--version]\n"
         "Try 'orvo95-launcher --help' for more information.\n"},
        {{"-C", missing}, "", "orvo95-launcher: cannot use the folder '" + missing + "': No such file or directory\n"},
    };
    for (const auto& c : cases) {
        Streams run = RunLauncher(c.arguments, dir.Path(), installed);
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.arguments[0];
        EXPECT_EQ(run.err, c.err) << c.arguments[0];
    }
}

struct WrongCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string complaint;
};

class LauncherWrongCommandLine : public testing::TestWithParam<WrongCase> {};

TEST_P(LauncherWrongCommandLine, UsageLineOnStandardErrorAndExitCodeTwo) {
    TempDir dir;
    dir.Write("Orvo.ini", kSettings + kHeader + kBody);
    Streams run = RunLauncher(GetParam().arguments, dir.Path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("launcher: " + GetParam().complaint, 0), 0u) << run.err;
    EXPECT_NE(run.err.find("\nUsage: launcher "), std::string::npos) << run.err;
    EXPECT_FALSE(dir.Exists("sig.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherWrongCommandLine,
    testing::Values(
        WrongCase{"UnknownLong", {"--bogus"}, "unrecognized option '--bogus'"},
        WrongCase{"UnknownShort", {"-x"}, "invalid option -- 'x'"},
        WrongCase{"UnknownInAGroup", {"-px"}, "invalid option -- 'x'"},
        WrongCase{"MissingFolder", {"-C"}, "option requires an argument -- 'C'"},
        WrongCase{"ValueForAFlag", {"--print=yes"}, "option '--print' doesn't allow an argument"},
        WrongCase{"PlainArgument", {"compose"}, "unexpected argument 'compose'"},
        WrongCase{"ArgumentAfterEndOfOptions", {"--", "-p"}, "unexpected argument '-p'"},
        WrongCase{"TargetWithoutPrint", {"--target", "3"}, "'--target' and '--html' choose what '--print' writes"},
        WrongCase{"HtmlWithoutPrint", {"--html"}, "'--target' and '--html' choose what '--print' writes"},
        WrongCase{"TargetBeyondTheNinth", {"-p", "-t", "10"}, "invalid target '10': a number from 1 to 9"},
        WrongCase{"TargetZero", {"-p", "--target=0"}, "invalid target '0': a number from 1 to 9"},
        WrongCase{"AbbreviationOfTwo", {"--h"}, "option '--h' is ambiguous"}),
    [](const testing::TestParamInfo<WrongCase>& info) { return std::string(info.param.name); });

TEST(LauncherCommandLine, FolderThatCannotBeUsedIsRefused) {
    TempDir dir;
    Streams run = RunLauncher({"-C", dir.Path("missing"), "--print"}, dir.Path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("launcher: cannot use the folder '" + dir.Path("missing") + "'", 0), 0u) << run.err;
#ifndef _WIN32
    // In the system's own words, as every other program on it says it.
    EXPECT_EQ(run.err, "launcher: cannot use the folder '" + dir.Path("missing") + "': No such file or directory\n");
#endif
}

// The texts of the newer targets' tests: umlauts, the euro sign, CJK, markup letters, quotes and addresses, saved
// as UTF-8.
const std::string kHeaderShown = "J\xC3\xB6rg M\xC3\xBCller & <S\xC3\xB6hne> \"Zitat\" jm@example.org";
const std::string kEntryShown = "5 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E 'x' www.example.com";
const std::string kEntryInAnsi = "5 \xE2\x82\xAC ??? 'x' www.example.com";  // as cp1252 gives it back

std::string NewerSettings(const std::string& keys) {
    return "[Files]\r\nMailClient=/bin/true\r\nDraw=Weighted\r\n" + keys + "[Header]\r\n" + kHeaderShown +
           "\r\n;\r\n[Body]\r\n;for=1\r\nOther\r\n;\r\n" + kEntryShown + "\r\n;\r\n";
}

std::string Lines(const std::string& first, const std::string& second) {
    return testing_support::Written(first + "\r\n" + second + "\r\n");
}

TEST(NewerTargets, ReadBackByTheirReadersGiveTheTextsLetterForLetter) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.Path("sigs").c_str(), 0755), 0);
    dir.Write("Orvo.ini",
              NewerSettings("SigFile=\r\nSig3File=sig.htm\r\nSig4File=outlook:" + dir.Path("sigs") + "/Mine\r\n"));
    ASSERT_EQ(RunLauncher({}, dir.Path()).exitCode, 0);
    using testing_support::ReadSignature;
    EXPECT_EQ(ReadSignature("html", dir.Path("sig.htm")),
              (std::vector<std::string>{"utf-8", kHeaderShown, kEntryShown}));
    EXPECT_EQ(ReadSignature("links", dir.Path("sig.htm")),
              (std::vector<std::string>{"mailto:jm@example.org\x1fjm@example.org",
                                        "http://www.example.com\x1fwww.example.com"}));
    EXPECT_EQ(ReadSignature("html", dir.Path("sigs/Mine.htm")),
              (std::vector<std::string>{"windows-1252", kHeaderShown, kEntryShown}));
    EXPECT_EQ(ReadSignature("rtf", dir.Path("sigs/Mine.rtf")),
              std::vector<std::string>{kHeaderShown + "\n" + kEntryShown + "\n"});
    // The CJK letters do not fit the ANSI code page: the .txt is Unicode behind its mark.
    EXPECT_EQ(ReadSignature("decode", dir.Path("sigs/Mine.txt"), "utf-16"),
              std::vector<std::string>{Lines(kHeaderShown, kEntryShown)});
}

// An entry longer than the writer holds, read again from the settings file for each form, gives the same letters.
TEST(NewerTargets, ReadBackByTheirReadersGiveALongEntryLetterForLetter) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.Path("sigs").c_str(), 0755), 0);
    std::string lines, shown;
    for (int line = 0; line < 3000; ++line) {
        lines += kEntryShown + " " + std::to_string(line) + "\r\n";
        shown += (shown.empty() ? "" : "\n") + kEntryShown + " " + std::to_string(line);
    }
    std::string settings = NewerSettings("SigFile=\r\nSig3File=sig.htm\r\nSig4File=outlook:" + dir.Path("sigs") +
                                         "/Mine\r\nSig5File=sig5.txt\r\nSig5Charset=utf-16\r\n");
    settings.replace(settings.find(kEntryShown), kEntryShown.size() + 2, lines);
    dir.Write("Orvo.ini", settings);
    ASSERT_EQ(RunLauncher({}, dir.Path()).exitCode, 0);
    using testing_support::ReadSignature;
    for (const char* html : {"sig.htm", "sigs/Mine.htm"}) {
        EXPECT_EQ(ReadSignature("html", dir.Path(html)).at(2), shown) << html;
    }
    EXPECT_EQ(ReadSignature("rtf", dir.Path("sigs/Mine.rtf")),
              std::vector<std::string>{kHeaderShown + "\n" + shown + "\n"});
    EXPECT_EQ(ReadSignature("decode", dir.Path("sigs/Mine.txt"), "utf-16"),
              std::vector<std::string>{testing_support::Written(kHeaderShown + "\r\n" + lines)});
    EXPECT_EQ(ReadSignature("decode", dir.Path("sig5.txt"), "utf-16"),
              std::vector<std::string>{testing_support::Written(kHeaderShown + "\r\n" + lines)});
    const Streams printed = RunLauncher({"--print", "--target", "3"}, dir.Path());
    EXPECT_EQ(printed.exitCode, 0);
    dir.Write("printed.htm", printed.out);
    EXPECT_EQ(ReadSignature("html", dir.Path("printed.htm")), (std::vector<std::string>{"utf-8", kHeaderShown, shown}));
}

struct CharsetCase {
    const char* name;
    const char* keys;
    const char* codec;  // Python's, strict
    std::string mark;   // the bytes the file starts with
    bool ansi;
};

class TargetCharsets : public testing::TestWithParam<CharsetCase> {};

TEST_P(TargetCharsets, WriteTheTextInTheCharsetTheKeyNames) {
    TempDir dir;
    dir.Write("Orvo.ini", NewerSettings(std::string("SigFile=\r\nSig3File=sig.txt\r\n") + GetParam().keys));
    ASSERT_EQ(RunLauncher({}, dir.Path()).exitCode, 0);
    const std::string bytes = dir.Read("sig.txt");
    EXPECT_EQ(bytes.substr(0, GetParam().mark.size()), GetParam().mark);
    EXPECT_EQ(testing_support::ReadSignature("decode", dir.Path("sig.txt"), GetParam().codec),
              std::vector<std::string>{Lines(kHeaderShown, GetParam().ansi ? kEntryInAnsi : kEntryShown)});
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, TargetCharsets,
    testing::Values(CharsetCase{"Unchanged", "", "utf-8", "J", false},
                    CharsetCase{"Utf8", "SigCharset=UTF-8\r\n", "utf-8", "J", false},
                    CharsetCase{"Utf8WithMark", "Sig3Charset=utf-8-bom\r\n", "utf-8-sig", "\xEF\xBB\xBF", false},
                    CharsetCase{"Utf16", "SigCharset=ansi\r\nSig3Charset=utf-16\r\n", "utf-16", "\xFF\xFE", false},
                    CharsetCase{"Ansi", "SigCharset=ansi\r\n", "cp1252", "J", true}),
    [](const testing::TestParamInfo<CharsetCase>& info) { return std::string(info.param.name); });

// Plain --print is --print --target 1 once a charset key chooses the primary target's charset.
// A plain --print is what signature commands written before the charset keys run: it keeps printing the settings
// file's own text, while --target 1 prints the primary target in its charset.
TEST(LauncherPrint, PlainPrintKeepsTheSettingsFilesTextWhateverThePrimaryTargetsCharset) {
    TempDir dir;
    dir.Write("Orvo.ini", NewerSettings("SigFile=sig.txt\r\nSig1Charset=utf-16\r\n"));
    const Streams printed = RunLauncher({"--print"}, dir.Path());
    EXPECT_EQ(printed.exitCode, 0);
    dir.Write("printed.txt", printed.out);
    const std::vector<std::string> shown = testing_support::ReadSignature("decode", dir.Path("printed.txt"), "utf-8");
    EXPECT_TRUE(shown == std::vector<std::string>{Lines(kHeaderShown, "Other")} ||
                shown == std::vector<std::string>{Lines(kHeaderShown, kEntryShown)})
        << printed.out;
}

TEST(LauncherPrint, TargetPrintsASignatureOfThatTargetsSetInItsKindAndCharset) {
    TempDir dir;
    dir.Write("Orvo.ini", NewerSettings("SigFile=sig.txt\r\nSig5File=sig5.txt\r\nSig5Charset=utf-16\r\n"));
    const Streams first = RunLauncher({"--print", "--target", "1"}, dir.Path());
    EXPECT_EQ(first.exitCode, 0);
    // Target 1's set: its own entry and the one for every target.
    EXPECT_TRUE(first.out == Lines(kHeaderShown, "Other") || first.out == Lines(kHeaderShown, kEntryShown))
        << first.out;
    const Streams fifth = RunLauncher({"-p", "-t5"}, dir.Path());
    EXPECT_EQ(fifth.exitCode, 0);
    dir.Write("printed.txt", fifth.out);
    EXPECT_EQ(testing_support::ReadSignature("decode", dir.Path("printed.txt"), "utf-16"),
              std::vector<std::string>{Lines(kHeaderShown, kEntryShown)});
    const Streams html = RunLauncher({"--print", "--target=5", "--html"}, dir.Path());
    EXPECT_EQ(html.exitCode, 0);
    dir.Write("printed.htm", html.out);
    EXPECT_EQ(testing_support::ReadSignature("html", dir.Path("printed.htm")),
              (std::vector<std::string>{"utf-8", kHeaderShown, kEntryShown}));
    EXPECT_FALSE(dir.Exists("sig.txt") || dir.Exists("sig5.txt"));
}

TEST(LauncherPrint, TargetThatIsNotSetIsReported) {
    TempDir dir;
    dir.Write("Orvo.ini", NewerSettings("SigFile=\r\nSig3File=sig3.txt\r\n"));
    const Streams run = RunLauncher({"--print", "--target", "7"}, dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "launcher: Orvo.ini names no target 7 (Sig7File)\n");
}

// A template as Word saves it, in Windows-1252, is printed in UTF-8 and declares it, whichever way its <meta>
// declared its charset; one saved in UTF-8 keeps its bytes.
TEST(LauncherPrint, HtmlFramesTheSignatureInTheTargetsTemplateInUtf8) {
    const std::string body =
        "</head><body>"
        "<p class=MsoNormal><b><span style='color:navy'>{{head</span></b><b><span>er}}</span></b></p>"
        "<p class=MsoNormal><span lang=DE>{{</span><span lang=DE>entry}}</span></p>";
    const std::string shownEnd =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC";
    for (const std::string& frame :
         {"<meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">" + body +
              "<p>Gr\xFC\xDF"
              "e \x80</p>",
          "<meta charset=windows-1252>" + body +
              "<p>Gr\xFC\xDF"
              "e \x80</p>",
          "<meta charset = ' Windows-1252 '>" + body +
              "<p>Gr\xFC\xDF"
              "e \x80</p>",
          "<meta http-equiv=Content-Type content='text/html;charset=\"windows-1252\"'>" + body +
              "<p>Gr\xFC\xDF"
              "e \x80</p>",
          "<META CONTENT=\"text/html; CHARSET=windows-1252\" http-equiv=content-type>" + body +
              "<p>Gr\xFC\xDF"
              "e \x80</p>",
          "<meta charset=utf-8>" + body + "<p>" + shownEnd + "</p>"}) {
        TempDir dir;
        dir.Write("frame.htm", "<html><head>" + frame + "</body></html>");
        dir.Write("Orvo.ini", NewerSettings("SigFile=\r\nSig3File=sig3.htm\r\nHtmlTemplate=frame.htm\r\n"));
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"--print", "--target", "3"}, {"--print", "--target", "3", "--html"}}) {
            const Streams run = RunLauncher(arguments, dir.Path());
            EXPECT_EQ(run.exitCode, 0);
            dir.Write("printed.htm", run.out);
            EXPECT_EQ(testing_support::ReadSignature("html", dir.Path("printed.htm")),
                      (std::vector<std::string>{"utf-8", kHeaderShown, kEntryShown, shownEnd}))
                << frame;
            EXPECT_NO_THROW(testing_support::ReadSignature("decode", dir.Path("printed.htm"), "utf-8"));
            EXPECT_NE(run.out.find("<span style='color:navy'>"), std::string::npos) << run.out;
        }
    }
}

}  // namespace
