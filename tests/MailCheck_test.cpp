// The mail clients' check over real files in a temporary home: Thunderbird's preference lines as Thunderbird
// writes them and as a hand may break them, the bounds of a client's file, the targets' comparison by identity,
// and the report's verdicts, changes and freshness. What the real clients write is read in
// tests/mailclients/clientcheck_test.py.
#include "mailcheck/MailCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/model/Settings.h"
#include "mailcheck/CheckedTargets.h"
#include "mailcheck/ClientFile.h"
#include "mailcheck/ClientReport.h"
#include "mailcheck/IniFile.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailcheck/Readers.h"
#include "platform/Environment.h"
#include "platform/System.h"
#include "support/TempDir.h"

#ifdef _WIN32
#include <windows.h>

#include <cctype>

#include "platform/PathParts.h"
#include "platform/RotatorLock.h"
#include "platform/SignaturesFolder.h"
#include "support/win32/UserRegistry.h"
#include "toolkit/SingleInstance.h"
#endif

namespace {

using testing_support::TempDir;

void SetEnvironment(const std::string& name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    setenv(name.c_str(), value.c_str(), 1);
#endif
}

class MailCheck : public ::testing::Test {
protected:
    MailCheck() {
        dir.Write("sig.txt", "-- \r\nAnn\r\n");
        dir.Write("Orvo.ini", "[Files]\r\nSigFile=sig.txt\r\n[Header]\r\n-- \r\nAnn\r\n;\r\n[Body]\r\nx\r\n;\r\n");
        settings.SigFile = "sig.txt";
        std::filesystem::create_directories(std::filesystem::path(dir.Path("tb")) / "p");
    }
    mailcheck::CheckedTargets MakeTargets() const {
        return mailcheck::BuildTargets(settings, dir.Path("Orvo.ini"), dir.Path("launcher"));
    }
    // Thunderbird's folders: its profiles under root, its local data under dir/local, its temporary files in dir/tmp.
    mailcheck::ClientPlaces Places(const std::string& root, const std::string& home) const {
        mailcheck::ClientPlaces places;
        places.thunderbirdRoot = root;
        places.thunderbirdLocalRoot = dir.Path("local");
        places.home = home;
        places.tempFolder = dir.Path("tmp");
        return places;
    }
    // The Thunderbird profile "p" under dir/tb with prefs given, and what the reader finds in it.
    mailcheck::ClientFindings Thunderbird(const std::string& prefs) const {
        dir.Write("tb/profiles.ini", "[Profile0]\r\nName=p\r\nIsRelative=1\r\nPath=p\r\n");
        dir.Write("tb/p/prefs.js", prefs);
        return mailcheck::ReadThunderbird(Places(dir.Path("tb"), dir.Path()), MakeTargets());
    }

    TempDir dir;
    engine::TSettings settings;
};

struct PreferenceCase {
    const char* name;
    std::string prefs;
    mailcheck::Source source;
    bool right;
    std::size_t problems;
};

class ThunderbirdPreferences : public MailCheck, public ::testing::WithParamInterface<PreferenceCase> {};

TEST_P(ThunderbirdPreferences, GiveTheIdentitysSource) {
    const PreferenceCase& c = GetParam();
    const std::string sig = dir.Path("sig.txt");
    std::string prefs = c.prefs;
    for (std::size_t at; (at = prefs.find("SIG")) != std::string::npos;) {
        std::string escaped;
        for (char ch : sig) {
            escaped += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
        }
        prefs.replace(at, 3, escaped);
    }
    const mailcheck::ClientFindings found = Thunderbird(prefs);
    ASSERT_EQ(found.accounts.size(), 1u);
    const mailcheck::Account& account = found.accounts[0];
    EXPECT_EQ(account.source, c.source);
    EXPECT_EQ(mailcheck::Judge(MakeTargets(), account.source, account.value).right, c.right) << account.value;
    EXPECT_EQ(account.change.empty(), c.right);
    EXPECT_EQ(found.problems.size(), c.problems);
}

const std::string kIdentity = "user_pref(\"mail.identity.id1.useremail\", \"ann@example.org\");\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, ThunderbirdPreferences,
    ::testing::Values(
        PreferenceCase{"Attached",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n",
                       mailcheck::Source::kFile, true, 0},
        PreferenceCase{"AttachOff",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", false);\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n",
                       mailcheck::Source::kNothing, false, 0},
        PreferenceCase{"OtherFile",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG.old\");\n",
                       mailcheck::Source::kFile, false, 0},
        // Escapes as JavaScript has them, blanks where a hand puts them, CR LF line ends.
        PreferenceCase{"Escapes",
                       kIdentity + "  user_pref( \"mail.identity.id1.attach_signature\" ,true ) ;\r\n"
                                   "user_pref(\"mail.identity.\\u0069d1.sig_file\", \"SIG\");\r\n",
                       mailcheck::Source::kFile, true, 0},
        // A later line wins, as in Thunderbird; a broken line is named, and the rest read.
        PreferenceCase{"Broken",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG.old\");\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"\\uZZZZ\");\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"unclosed);\n",
                       mailcheck::Source::kFile, true, 1},
        // Thunderbird reads the relative preference first, the absolute one only without it.
        PreferenceCase{"RelativeFirst",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n"
                                   "user_pref(\"mail.identity.id1.sig_file-rel\", \"[ProfD]old.txt\");\n",
                       mailcheck::Source::kFile, false, 0},
        PreferenceCase{"RelativeUnreadable",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n"
                                   "user_pref(\"mail.identity.id1.sig_file-rel\", \"old.txt\");\n",
                       mailcheck::Source::kFile, true, 0},
        // Thunderbird's grammar, not lines: comments of three kinds, several statements on a line
        // or one over lines, a NUL ending the file, a long line that is one statement.
        PreferenceCase{"Comments",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG.old\"); /* off:\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n*/\n"
                                   "// user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n"
                                   "# user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n",
                       mailcheck::Source::kFile, false, 0},
        PreferenceCase{"SeveralOnALine",
                       kIdentity + "user_pref(\"mail.identity.id1.sig_file\", \"SIG.old\");\n"
                                   "user_pref(\"mail.identity.id1.attach_signature\", true); "
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n",
                       mailcheck::Source::kFile, true, 0},
        PreferenceCase{"OverLines",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\",\r\n  true\r\n);"
                                   "user_pref(\n\"mail.identity.id1.sig_file\",\n    \"SIG\");\n",
                       mailcheck::Source::kFile, true, 0},
        PreferenceCase{"NulEndsTheFile",
                       kIdentity +
                           "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                           "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n" +
                           std::string(1, '\0') + "user_pref(\"mail.identity.id1.sig_file\", \"SIG.old\");\n",
                       mailcheck::Source::kFile, true, 0},
        PreferenceCase{"LongLine",
                       kIdentity + "user_pref(\"mail.accountmanager.accounts\", \"" + std::string(2u << 20, 'a') +
                           "\"); user_pref(\"mail.identity.id1.attach_signature\", true);"
                           "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n",
                       mailcheck::Source::kFile, true, 0},
        // A broken statement runs to the next ";", taking the next statement with it where its own
        // is missing; an escape JavaScript has and Thunderbird does not breaks it; so does a value of
        // the wrong type.
        PreferenceCase{"NoSemicolon",
                       kIdentity + "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG.old\")\n"
                                   "user_pref(\"mail.identity.id1.attach_signature\", true);\n",
                       mailcheck::Source::kNothing, false, 1},
        PreferenceCase{"TabEscape",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG\\t\");\n",
                       mailcheck::Source::kFile, true, 1},
        PreferenceCase{"StringForABool",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", \"true\");\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n",
                       mailcheck::Source::kNothing, false, 0},
        // pref and sticky_pref give a default, which a user value outranks wherever it stands;
        // lock_pref one that outranks every user value.
        PreferenceCase{"DefaultUnderUser",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG.old\");\n"
                                   "pref(\"mail.identity.id1.sig_file\", \"SIG\");\n"
                                   "sticky_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n",
                       mailcheck::Source::kFile, false, 0},
        PreferenceCase{"DefaultAlone",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "pref(\"mail.identity.id1.sig_file\", \"SIG\");\n",
                       mailcheck::Source::kFile, true, 0},
        PreferenceCase{"LockedOverUser",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "lock_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG.old\");\n",
                       mailcheck::Source::kFile, true, 0},
        PreferenceCase{"AttributesDropped",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG.old\");\n"
                                   "pref(\"mail.identity.id1.sig_file\", \"SIG\", locked);\n",
                       mailcheck::Source::kFile, false, 1},
        // The relative file from each folder of the directory service the check knows, and one it
        // does not, which it says rather than take sig_file.
        PreferenceCase{"RelativeToLocal",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.sig_file-rel\", \"[ProfLD]../../sig.txt\");\n",
                       mailcheck::Source::kFile, true, 0},
        PreferenceCase{"RelativeToTemp",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.sig_file-rel\", \"[TmpD]../sig.txt\");\n",
                       mailcheck::Source::kFile, true, 0},
        PreferenceCase{"RelativeToHome",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.sig_file-rel\", \"[Home]sig.txt\");\n",
                       mailcheck::Source::kFile, true, 0},
        PreferenceCase{"RelativeToAnUnknownFolder",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n"
                                   "user_pref(\"mail.identity.id1.sig_file-rel\", \"[XYZ]sig.txt\");\n",
                       mailcheck::Source::kUnplacedFile, false, 0},
        // The default identity's preferences fill what an identity lacks, but not its file.
        PreferenceCase{"DefaultAttaches",
                       kIdentity + "user_pref(\"mail.identity.default.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n",
                       mailcheck::Source::kFile, true, 0},
        PreferenceCase{"OwnOverDefault",
                       kIdentity + "user_pref(\"mail.identity.default.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.id1.attach_signature\", false);\n"
                                   "user_pref(\"mail.identity.id1.sig_file\", \"SIG\");\n",
                       mailcheck::Source::kNothing, false, 0},
        PreferenceCase{"DefaultFileIsNoIdentitys",
                       kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                   "user_pref(\"mail.identity.default.sig_file\", \"SIG\");\n",
                       mailcheck::Source::kNothing, false, 0}),
    [](const ::testing::TestParamInfo<PreferenceCase>& info) { return std::string(info.param.name); });

TEST_F(MailCheck, ProfilePathsRelativeToTheProfile) {
    const mailcheck::ClientFindings found =
        Thunderbird(kIdentity +
                    "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                    "user_pref(\"mail.identity.id1.sig_file-rel\", \"[ProfD]../../sig.txt\");\n");
    ASSERT_EQ(found.accounts.size(), 1u);
    EXPECT_TRUE(mailcheck::Judge(MakeTargets(), found.accounts[0].source, found.accounts[0].value).right);
}

// With the Thunderbird folder a link to one elsewhere, the [ProfD] way of a change starts from the profile folder
// as profiles.ini gives it, and the identity it is written into then takes this folder's signature.
TEST_F(MailCheck, AChangeInALinkedProfileSettles) {
    if (platform::PathSeparator() == '\\') {
        GTEST_SKIP() << "a link to a folder asks for rights on Windows";
    }
    std::filesystem::create_directories(dir.Path("data/deep/tb/p"));
    std::filesystem::create_directories(dir.Path("home"));
    std::filesystem::create_directory_symlink(dir.Path("data/deep/tb"), dir.Path("home/.thunderbird"));
    dir.Write("data/deep/tb/profiles.ini", "[Profile0]\r\nName=p\r\nIsRelative=1\r\nPath=p\r\n");
    dir.Write("data/deep/tb/p/prefs.js", kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n" +
                                             "user_pref(\"mail.identity.id1.compose_html\", false);\n" +
                                             "user_pref(\"mail.identity.id1.sig_file-rel\", \"[ProfD]old.txt\");\n");
    const auto read = [&] {
        return mailcheck::ReadThunderbird(Places(dir.Path("home/.thunderbird"), dir.Path("home")), MakeTargets());
    };
    mailcheck::ClientFindings found = read();
    ASSERT_EQ(found.accounts.size(), 1u);
    const std::string& change = found.accounts[0].change;
    const std::size_t from = change.find("user_pref(\"mail.identity.id1.sig_file-rel\"");
    ASSERT_NE(from, std::string::npos) << change;
    dir.Write("data/deep/tb/p/user.js", change.substr(from) + "\n");
    found = read();
    ASSERT_EQ(found.accounts.size(), 1u);
    EXPECT_TRUE(mailcheck::Judge(MakeTargets(), found.accounts[0].source, found.accounts[0].value).right)
        << change << " gives " << found.accounts[0].value;
    EXPECT_EQ(found.accounts[0].change, "");
}

// The change line, put into user.js exactly as printed (its statements on one line), is what the check reads back.
TEST_F(MailCheck, AChangePastedAsPrintedSettles) {
    mailcheck::ClientFindings found =
        Thunderbird(kIdentity +
                    "user_pref(\"mail.identity.id1.attach_signature\", false);\n"
                    "user_pref(\"mail.identity.id1.sig_file-rel\", \"[ProfD]old.txt\");\n");
    ASSERT_EQ(found.accounts.size(), 1u);
    const std::string printed = found.accounts[0].change;
    ASSERT_EQ(printed.rfind(mailcheck::kThunderbirdWhere, 0), 0u) << printed;
    dir.Write("tb/p/user.js", printed.substr(mailcheck::kThunderbirdWhere.size()) + "\n");
    found = mailcheck::ReadThunderbird(Places(dir.Path("tb"), dir.Path()), MakeTargets());
    ASSERT_EQ(found.accounts.size(), 1u);
    EXPECT_TRUE(mailcheck::Judge(MakeTargets(), found.accounts[0].source, found.accounts[0].value).right)
        << printed << " gives " << found.accounts[0].value;
    EXPECT_EQ(found.accounts[0].change, "");
    EXPECT_TRUE(found.problems.empty());
}

TEST_F(MailCheck, UserJsOverridesPrefsJs) {
    dir.Write("tb/p/user.js", "user_pref(\"mail.identity.id1.attach_signature\", false);\n");
    const mailcheck::ClientFindings found = Thunderbird(kIdentity +
                                                        "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                                                        "user_pref(\"mail.identity.id1.sig_file\", \"x\");\n");
    ASSERT_EQ(found.accounts.size(), 1u);
    EXPECT_EQ(found.accounts[0].source, mailcheck::Source::kNothing);
}

TEST_F(MailCheck, LinesBeyondTheBoundsAreCutNotKept) {
    dir.Write("long.txt", std::string(mailcheck::kMostLineBytes * 3, 'x') + "\r\nshort\r\nlast");
    std::vector<std::string> lines;
    const mailcheck::FileRead read = mailcheck::ReadLines(
        dir.Path("long.txt"), [&](std::string_view line, std::size_t) { lines.emplace_back(line); });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), mailcheck::kMostLineBytes);
    EXPECT_EQ(lines[1], "short");
    EXPECT_EQ(lines[2], "last");
    EXPECT_FALSE(read.cut);

    lines.clear();
    const mailcheck::FileRead cut = mailcheck::ReadLines(
        dir.Path("long.txt"), [&](std::string_view line, std::size_t) { lines.emplace_back(line); }, 10);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(lines, std::vector<std::string>{"xxxxxxxxxx"});
    EXPECT_NE(mailcheck::ReadLines(dir.Path("absent.txt"), [](std::string_view, std::size_t) {}).error, 0u);
}

TEST_F(MailCheck, TargetsAreFilesByIdentityAndTheLaunchersPrint) {
    const mailcheck::CheckedTargets targets = MakeTargets();
    ASSERT_NE(targets.FileTarget(dir.Path("sig.txt")), nullptr);
    EXPECT_EQ(targets.FileTarget(dir.Path("sig.txt"))->key, "SigFile");
    EXPECT_TRUE(targets.Files()[0].ownSeparator);
    EXPECT_EQ(targets.FileTarget(dir.Path("Orvo.ini")), nullptr);
    EXPECT_EQ(targets.FileTarget(dir.Path("absent.txt")), nullptr);
}

struct CommandCase {
    std::string command;  // "L" stands for the launcher's path, "D" for this folder
    mailcheck::PrintRun::Outcome outcome;
    std::string detail;
    bool shell = true;  // run by a shell; else (Claws Mail) its words as they stand
};

// A found command is read as the launcher reads its own command line: every spelling it takes, the shell's
// operators and redirections after its words, and the settings it would then read.
TEST_F(MailCheck, CommandsAreReadByTheLaunchersOwnOptions) {
    dir.Write("launcher", "");
    std::filesystem::create_directories(dir.Path("other"));
    std::filesystem::create_directories(dir.Path("empty"));
    dir.Write("other/Orvo.ini", "[Files]\r\n");
    settings.Sig2File = "second.txt";
    using Outcome = mailcheck::PrintRun::Outcome;
    const CommandCase cases[] = {
        {"L --print -C D", Outcome::kThisFolder, ""},
        {"L -p -C D", Outcome::kThisFolder, ""},
        {"L --pr --directory=D", Outcome::kThisFolder, ""},
        {"L -pCD", Outcome::kThisFolder, ""},
        {"L --directory D --print 2>&1 | iconv -f WINDOWS-1252 -t UTF-8", Outcome::kThisFolder, ""},
        {"L -C D --print 2>/dev/null || true", Outcome::kThisFolder, ""},
        {"L -C D --print --target 2", Outcome::kThisFolder, ""},
        {"L -C D --print --target 9", Outcome::kNoTarget, "Sig9File"},
        {"L -C D --print -t9", Outcome::kNoTarget, "Sig9File"},
        {"L -C D --print --target 10", Outcome::kWrongOptions, "invalid target '10': a number from 1 to 9"},
        {"L -C D --print --bogus", Outcome::kWrongOptions, "unrecognized option '--bogus'"},
        {"L -C D --target 2", Outcome::kWrongOptions, "'--target' and '--html' choose what '--print' writes"},
        {"L --print", Outcome::kWorkingFolder, ""},
        {"L --print -C relative", Outcome::kWorkingFolder, ""},
        {"L --print -C D/other", Outcome::kOtherFolder, "D/other"},
        {"L --print -C D/empty", Outcome::kNoSettings, "D/empty"},
        {"L -C D", Outcome::kOther, ""},
        {"L -C D --check", Outcome::kOther, ""},
        {"fortune --print -C D", Outcome::kOther, ""},
        // A leading cd is where the launcher then runs, when the line goes on only where it succeeded (or into
        // a folder that is there).
        {"cd D && L --print", Outcome::kThisFolder, ""},
        {"cd D; L --print 2>&1", Outcome::kThisFolder, ""},
        {"cd D || exit 1; exec L --print --html", Outcome::kThisFolder, ""},
        {"cd D/other && L --print", Outcome::kOtherFolder, "D/other"},
        {"cd D && L --print -C D/other", Outcome::kOtherFolder, "D/other"},
        {"cd D/missing && L --print", Outcome::kNoSettings, "D/missing"},
        {"cd D/missing; L --print", Outcome::kWorkingFolder, ""},
        {"cd relative && L --print", Outcome::kWorkingFolder, ""},
        {"cd D | L --print", Outcome::kOther, ""},
        // Several cds, each from where the one before went, and what runs the launcher as exec does.
        {"cd /tmp && cd D && L --print", Outcome::kThisFolder, ""},
        {"cd / && cd D/other; cd .. && L --print", Outcome::kThisFolder, ""},
        {"cd D/missing; cd D && L --print", Outcome::kThisFolder, ""},
        {"cd D && cd missing; L --print", Outcome::kThisFolder, ""},
        {"cd D && cd - && L --print", Outcome::kWorkingFolder, ""},
        {"env L --print -C D", Outcome::kThisFolder, ""},
        {"env LANG=C X=1 L --print -C D", Outcome::kThisFolder, ""},
        {"command L --print -C D", Outcome::kThisFolder, ""},
        {"exec env L --print -C D", Outcome::kThisFolder, ""},
        {"env -i L --print -C D", Outcome::kUnjudged,
         "a `command`, $(command), here-document, unclosed quote or option of env or command"},
        {"env L --print -C D/other", Outcome::kOtherFolder, "D/other"},
        {"cd D && L --print; cat old.sig", Outcome::kUnjudged, "cat"},
        // Only a ~ that starts a word outside quotes is the home folder; the shell puts in $NAME outside single
        // quotes; variables given to the command and exec come before its name.
        {"L --print -C '~/x'", Outcome::kNoFolder, "~/x"},
        {"L --print -C \"~/x\"", Outcome::kNoFolder, "~/x"},
        {"L --print -C ~/../x", Outcome::kNoSettings, "H/../x"},
        {"L --print -C \"$ORVO_TEST_HERE\"", Outcome::kThisFolder, ""},
        {"L --print -C ${ORVO_TEST_HERE}", Outcome::kThisFolder, ""},
        {"L --print -C '$ORVO_TEST_HERE'", Outcome::kWorkingFolder, ""},
        {"LC_ALL=C.UTF-8 L --print -C D", Outcome::kThisFolder, ""},
        {"exec L --print -C D", Outcome::kThisFolder, ""},
        {"A=1 B='2 3' exec L --print -C D 2>&1 |", Outcome::kThisFolder, ""},
        // What reaches the client: an output sent away, or more commands that may print, is not this folder's.
        {"L --print -C D >/dev/null 2>&1; cat old.sig", Outcome::kOutputAway, ""},
        {"L --print -C D 1>x", Outcome::kOutputAway, ""},
        {"L --print -C D &>x", Outcome::kOutputAway, ""},
        {"L --print -C D >&2", Outcome::kOutputAway, ""},
        {"L --print -C D 2>x >&1", Outcome::kThisFolder, ""},
        {"L --print -C D; cat old.sig", Outcome::kUnjudged, "cat"},
        {"L --print -C D\ncat old.sig", Outcome::kUnjudged, "cat"},
        {"L --print -C D && fortune", Outcome::kUnjudged, "fortune"},
        {"L --print -C D || cat old.sig", Outcome::kUnjudged, "cat"},
        {"L --print -C D | sed s/a/b/", Outcome::kUnjudged, "sed"},
        {"L --print -C D | iconv -t UTF-8 >x", Outcome::kUnjudged, "iconv"},
        {"L --print -C D &", Outcome::kUnjudged, "&"},
        {"L --print -C D $(cat x)", Outcome::kUnjudged,
         "a `command`, $(command), here-document, unclosed quote or option of env or command"},
        {"L --print -C 'D", Outcome::kUnjudged,
         "a `command`, $(command), here-document, unclosed quote or option of env or command"},
        {"L --print -C D || :", Outcome::kThisFolder, ""},
        {"L --print -C D # a comment; cat old.sig", Outcome::kThisFolder, ""},
        // Without a shell a redirection is one more argument, which the launcher refuses.
        {"L -C D --print", Outcome::kThisFolder, "", false},
        {"L -C D --print 2>&1", Outcome::kWrongOptions, "unexpected argument '2>&1'", false},
    };
    const mailcheck::CheckedTargets targets = MakeTargets();
    const std::string home = platform::EnvironmentValue("HOME");
    SetEnvironment("ORVO_TEST_HERE", dir.Path());
    auto expand = [&](std::string text) {
        const std::size_t at = text.rfind(" L ") != std::string::npos ? text.rfind(" L ") + 1 : 0;
        if (text.compare(at, 2, "L ") == 0) {
            text.replace(at, 1, "'" + dir.Path("launcher") + "'");
        }
        if (text.rfind("H/", 0) == 0) {
            text.replace(0, 1, home);
        }
        for (std::size_t at = 0; (at = text.find('D', at)) != std::string::npos;) {
            text.replace(at, 1, dir.Path());
            at += dir.Path().size();
        }
        return text;
    };
    for (const CommandCase& c : cases) {
        const mailcheck::PrintRun run = targets.ReadCommand(expand(c.command), c.shell);
        EXPECT_EQ(run.outcome, c.outcome) << c.command;
        EXPECT_EQ(run.detail, expand(c.detail)) << c.command;
    }
    EXPECT_EQ(targets.ReadCommand(expand("L -C D --print --target 2")).printed->key, "Sig2File");
    EXPECT_EQ(targets.ReadCommand(targets.PrintCommand()).outcome, Outcome::kThisFolder);
    EXPECT_EQ(targets.ReadCommand(targets.PrintCommand(2)).printed->key, "Sig2File");
}

// A found program is this launcher when it is the same file or a copy of the same bytes, wherever it lies (the
// installed one on the search path while a build's runs the check): only then, and the change names it as found.
TEST_F(MailCheck, ACopyOfTheLauncherIsTheLauncher) {
    if (platform::PathSeparator() == '\\') {
        GTEST_SKIP() << "the clients that name the launcher by its name on the search path run where it is POSIX";
    }
    dir.Write("launcher", "the launcher's bytes");
    std::filesystem::create_directories(dir.Path("bin"));
    dir.Write("bin/orvo95-launcher", "the launcher's bytes");
    dir.Write("bin/longer", "the launcher's bytes and more");
    dir.Write("bin/other", "the launcher's byteS");
    // Another build carries the launcher's help, here across the end of the first piece the check reads.
    const std::string help = "  -C, --directory=DIR  use the Orvo.ini of DIR, as if started there\n";
    dir.Write("bin/build", std::string(65536 - 30, 'x') + help);
    std::filesystem::create_directories(dir.Path("other"));
    dir.Write("other/orvo95-launcher", "another build\n" + help);
    for (const char* name : {"orvo95-launcher", "longer", "other", "build"}) {
        std::filesystem::permissions(dir.Path(std::string("bin/") + name), std::filesystem::perms::owner_all);
    }
    const std::string path = platform::EnvironmentValue("PATH");
    SetEnvironment("PATH", dir.Path("bin"));
    const mailcheck::CheckedTargets targets = MakeTargets();
    using Outcome = mailcheck::PrintRun::Outcome;
    const std::pair<std::string, Outcome> cases[] = {
        {"orvo95-launcher --print -C '" + dir.Path() + "'", Outcome::kThisFolder},
        {"'" + dir.Path("bin/orvo95-launcher") + "' --print -C '" + dir.Path() + "'", Outcome::kThisFolder},
        {"longer --print -C '" + dir.Path() + "'", Outcome::kOther},
        {"other --print -C '" + dir.Path() + "'", Outcome::kOther},
        {"build --print -C '" + dir.Path() + "'", Outcome::kThisFolder},
        {"build --print --target 7 -C '" + dir.Path() + "'", Outcome::kNoTarget},
    };
    for (const auto& [command, outcome] : cases) {
        const mailcheck::PrintRun run = targets.ReadCommand(command);
        EXPECT_EQ(run.outcome, outcome) << command;
        EXPECT_EQ(run.otherBuild, command.rfind("build", 0) == 0 ? dir.Path("bin/build") : "") << command;
    }
    EXPECT_EQ(targets.PrintCommand().rfind("orvo95-launcher --print", 0), 0u) << targets.PrintCommand();
    // Where the search path finds only another build under the installed name, the change still names it so.
    std::filesystem::permissions(dir.Path("other/orvo95-launcher"), std::filesystem::perms::owner_all);
    SetEnvironment("PATH", dir.Path("other"));
    EXPECT_EQ(targets.PrintCommand().rfind("orvo95-launcher --print", 0), 0u) << targets.PrintCommand();
    SetEnvironment("PATH", path);
}

// aerc's values as its key file reader gives them: a # or ; starts a comment outside ` and """, and one pair of
// surrounding quotes goes; what the check writes for aerc reads back whole.
TEST_F(MailCheck, AercValuesAsAercReadsThem) {
    const std::pair<std::string, std::string> cases[] = {
        {"orvo95-launcher --print 2>&1 || true", "orvo95-launcher --print 2>&1 || true"},
        {"\"orvo95-launcher -C ~/x --print\"", "orvo95-launcher -C ~/x --print"},
        {"'~/sig.txt'", "~/sig.txt"},
        {"\"a\"b\"", "\"a\"b\""},
        {"orvo95-launcher -C '/f#1' --print", "orvo95-launcher -C '/f"},
        {"a; b", "a"},
        {"\"a # b\"", "\"a"},
        {"`a # b; c`", "a # b; c"},
        {"\"\"\"a `b` # c\"\"\"", "a `b` # c"},
    };
    for (const auto& [written, value] : cases) {
        EXPECT_EQ(mailcheck::AercValue(written), value) << written;
    }
    for (const std::string value : {"a -C '/f#1' 2>&1 || true", "a; b", "\"a\"", "`a` #", "plain"}) {
        EXPECT_EQ(mailcheck::AercValue(mailcheck::AercWritten(value)), value) << value;
    }
    EXPECT_EQ(mailcheck::AercWritten("`a` \"\"\" #"), "");
}

// Every target key of the settings file, each with its kind: SigFile and Sig2File stay text whatever their name.
TEST_F(MailCheck, NineTargetsWithTheirKinds) {
    settings.Sig2File = "second.html";
    const std::string sets = dir.Path("Sets");
    dir.Write("Orvo.ini",
              "[Files]\r\nSigFile=sig.txt\r\nSig2File=second.html\r\nSig3File=third.HTML\r\nSig4File=outlook:" +
                  platform::PathInFolder(sets, "Orvo") +
                  "\r\nsig5file=fifth.txt\r\nSig6File=\r\n"
                  "Sig7File=outlook:Orvo\r\nSig8File=outlook:\r\nSig9File=ninth.htm\r\n");
    const mailcheck::CheckedTargets targets = MakeTargets();
    std::vector<std::string> keys;
    std::vector<mailcheck::CheckedTargetKind> kinds;
    for (const mailcheck::CheckedTarget& target : targets.Files()) {
        keys.push_back(target.key);
        kinds.push_back(target.kind);
    }
    using mailcheck::CheckedTargetKind;
    // outlook: alone names no signature, which the settings check reports; no client can take it.
    const std::vector<std::string> wantedKeys{"SigFile",  "Sig2File", "Sig3File", "Sig4File",
                                              "Sig5File", "Sig7File", "Sig9File"};
    const std::vector<CheckedTargetKind> wantedKinds{CheckedTargetKind::kPlainText, CheckedTargetKind::kPlainText,
                                                     CheckedTargetKind::kHtml,      CheckedTargetKind::kOutlook,
                                                     CheckedTargetKind::kPlainText, CheckedTargetKind::kOutlook,
                                                     CheckedTargetKind::kHtml};
    EXPECT_EQ(keys, wantedKeys);
    EXPECT_EQ(kinds, wantedKinds);
    ASSERT_NE(targets.FileTarget(dir.Path("third.HTML")), nullptr);
    EXPECT_EQ(targets.FileTarget(dir.Path("third.HTML"))->key, "Sig3File");
    EXPECT_EQ(targets.FileTarget(platform::PathInFolder(sets, "Orvo.txt")), nullptr);
    ASSERT_NE(targets.OutlookTarget(sets, "ORVO"), nullptr);
    EXPECT_EQ(targets.OutlookTarget(sets, "ORVO")->key, "Sig4File");
    EXPECT_EQ(targets.OutlookTarget(sets, "Other"), nullptr);
    EXPECT_EQ(targets.OutlookTarget(dir.Path(), "Orvo"), nullptr);
    EXPECT_EQ(targets.Preferred(CheckedTargetKind::kHtml)->key, "Sig3File");
    EXPECT_EQ(targets.Preferred(CheckedTargetKind::kOutlook)->key, "Sig4File");
}

std::string JsEscaped(const std::string& text) {
    std::string escaped;
    for (char ch : text) {
        escaped += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
    }
    return escaped;
}

struct ComposeCase {
    const char* name;
    const char* file;         // the identity's sig_file, in the settings folder
    const char* composeHtml;  // compose_html, or none
    const char* note;         // a note the identity gets, or none
    const char* change;       // the file its change points at, or none
};

class ThunderbirdCompose : public MailCheck, public ::testing::WithParamInterface<ComposeCase> {};

// The compose mode held against the kind of target an identity takes, and the kind a change points it at.
TEST_P(ThunderbirdCompose, HoldsTheComposeModeAgainstTheTargetsKind) {
    const ComposeCase& c = GetParam();
    settings.Sig2File = "";
    dir.Write("Orvo.ini", "[Files]\r\nSigFile=sig.txt\r\nSig3File=sig.html\r\n");
    std::string prefs = kIdentity + "user_pref(\"mail.identity.id1.attach_signature\", true);\n";
    prefs += "user_pref(\"mail.identity.id1.sig_file\", \"" + JsEscaped(dir.Path(c.file)) + "\");\n";
    if (c.composeHtml) {
        prefs += std::string("user_pref(\"mail.identity.id1.compose_html\", ") + c.composeHtml + ");\n";
    }
    const mailcheck::ClientFindings found = Thunderbird(prefs);
    ASSERT_EQ(found.accounts.size(), 1u);
    const mailcheck::Account& account = found.accounts[0];
    std::string notes;
    for (const std::string& note : account.notes) {
        notes += note + "\n";
    }
    if (c.note) {
        EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
    } else {
        EXPECT_EQ(notes, "");
    }
    if (c.change) {
        EXPECT_NE(account.change.find("sig_file\", \"" + JsEscaped(dir.Path(c.change)) + "\");"), std::string::npos)
            << account.change;
    } else {
        EXPECT_EQ(account.change, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ThunderbirdCompose,
    ::testing::Values(ComposeCase{"HtmlTargetInHtml", "sig.html", nullptr, nullptr, nullptr},
                      ComposeCase{"HtmlTargetInPlain", "sig.html", "false", "composes plain text", nullptr},
                      ComposeCase{"TextTargetInHtml", "sig.txt", "true", "this folder's HTML signature is Sig3File",
                                  nullptr},
                      ComposeCase{"TextTargetInPlain", "sig.txt", "false", nullptr, nullptr},
                      ComposeCase{"OtherInHtml", "old.txt", nullptr, nullptr, "sig.html"},
                      ComposeCase{"OtherInPlain", "old.txt", "false", nullptr, "sig.txt"}),
    [](const ::testing::TestParamInfo<ComposeCase>& info) { return std::string(info.param.name); });

// The system's file comes first, as mutt reads it: what it sets holds until the user's file sets another, its
// command sources are the system's own and go unreported, and a change still goes into the user's file.
TEST_F(MailCheck, MuttReadsTheSystemsFileFirst) {
    if (platform::PathSeparator() == '\\') {
        GTEST_SKIP() << "mutt's files are read where mutt runs, and a backslash there is an escape";
    }
    std::filesystem::create_directories(dir.Path("etc"));
    std::filesystem::create_directories(dir.Path("home"));
    dir.Write("etc/Muttrc", "set folder=" + dir.Path("mail") + "\nset signature=+sig.txt\nsource /usr/lib/x.d|\n");
    dir.Write("home/.muttrc", "set sig_dashes=no\n");
    const auto found = [&] {
        return mailcheck::ReadMuttFile("mutt", dir.Path("etc/Muttrc"), dir.Path("home/.muttrc"), dir.Path("home"),
                                       MakeTargets());
    };
    mailcheck::ClientFindings system = found();
    ASSERT_EQ(system.accounts.size(), 1u);
    EXPECT_EQ(system.accounts[0].value, dir.Path("mail") + "/sig.txt");
    EXPECT_EQ(system.problems, std::vector<std::string>{});
    EXPECT_EQ(system.accounts[0].change.rfind("in " + dir.Path("home/.muttrc") + ": set signature=", 0), 0u)
        << system.accounts[0].change;

    dir.Write("home/.muttrc", "set my_sig=\"" + dir.Path("sig.txt") + "\"\nset signature=$my_sig\n");
    system = found();
    ASSERT_EQ(system.accounts.size(), 1u);
    EXPECT_EQ(system.accounts[0].value, dir.Path("sig.txt"));
    EXPECT_TRUE(mailcheck::Judge(MakeTargets(), system.accounts[0].source, system.accounts[0].value).right);
}

// A relative source: neomutt reads it from the sourcing file's folder, mutt from the folder it is started in,
// which the check takes to be the home folder and says so.
TEST_F(MailCheck, MuttAndNeomuttSourceARelativePathEachFromItsOwnFolder) {
    if (platform::PathSeparator() == '\\') {
        GTEST_SKIP() << "mutt's files are read where mutt runs";
    }
    std::filesystem::create_directories(dir.Path("home/.mutt"));
    dir.Write("home/.mutt/muttrc", "source sig.rc\n");
    dir.Write("home/.mutt/sig.rc", "set signature=" + dir.Path("beside.txt") + "\n");
    dir.Write("home/sig.rc", "set signature=" + dir.Path("home.txt") + "\n");
    for (const std::string client : {"mutt", "neomutt"}) {
        const mailcheck::ClientFindings found =
            mailcheck::ReadMuttFile(client, "", dir.Path("home/.mutt/muttrc"), dir.Path("home"), MakeTargets());
        ASSERT_EQ(found.accounts.size(), 1u);
        EXPECT_EQ(found.accounts[0].value, dir.Path(client == "mutt" ? "home.txt" : "beside.txt"));
        EXPECT_EQ(found.problems.size(), client == "mutt" ? 1u : 0u) << client;
    }
}

// aerc's key file reader takes ":" as well as "=" after a key's name, the first of the two in the line.
TEST_F(MailCheck, AercKeysSpeltWithAColon) {
    if (platform::PathSeparator() == '\\') {
        GTEST_SKIP() << "aerc is read where it runs";
    }
    std::filesystem::create_directories(dir.Path("xdg/aerc"));
    dir.Write("launcher", "");
    dir.Write("xdg/aerc/accounts.conf", "[Work]\nsignature-cmd: cat ~/work.sig\n[Home]\nsignature-file = a:b\n");
    const mailcheck::CheckedTargets targets = MakeTargets();
    std::size_t findings = 0;
    const std::string report = mailcheck::BuildReport({mailcheck::ReadAerc(dir.Path("xdg"), dir.Path("home"), targets)},
                                                      targets, {}, false, findings);
    EXPECT_NE(report.find("Work: the command cat ~/work.sig"), std::string::npos) << report;
    EXPECT_NE(report.find("Home: the file a:b"), std::string::npos) << report;
}

// A mutt or aerc file longer than the check reads is said to be cut, and no change is said from what was read of
// it: its unread rest could set the signature again.
TEST_F(MailCheck, AFileReadInPartIsSaidAndGetsNoChange) {
    if (platform::PathSeparator() == '\\') {
        GTEST_SKIP() << "mutt and aerc are read where they run";
    }
    std::filesystem::create_directories(dir.Path("xdg/aerc"));
    std::filesystem::create_directories(dir.Path("home"));
    dir.Write("launcher", "");
    const mailcheck::CheckedTargets targets = MakeTargets();
    for (const bool huge : {false, true}) {
        dir.Write("xdg/aerc/accounts.conf", "[A]\nsignature-file = ~/old.sig\n");
        dir.Write("home/.muttrc", "set signature=~/old.sig\n");
        if (huge) {
            // Holes that read as NUL bytes: no disk is spent on them.
            std::filesystem::resize_file(dir.Path("xdg/aerc/accounts.conf"), mailcheck::kMostBytes + 1);
            std::filesystem::resize_file(dir.Path("home/.muttrc"), mailcheck::kMostBytes + 1);
        }
        for (const mailcheck::ClientFindings& found :
             {mailcheck::ReadAerc(dir.Path("xdg"), dir.Path("home"), targets),
              mailcheck::ReadMuttFile("mutt", "", dir.Path("home/.muttrc"), dir.Path("home"), targets)}) {
            const bool said = std::any_of(found.problems.begin(), found.problems.end(), [](const std::string& p) {
                return p.find("longer than the check reads (268435456 bytes)") != std::string::npos;
            });
            EXPECT_EQ(said, huge) << found.client;
            std::size_t findings = 0;
            const std::string report = mailcheck::BuildReport({found}, targets, {}, false, findings);
            EXPECT_EQ(report.find("change: ") == std::string::npos, huge) << report;
        }
    }
}

struct ScriptCase {
    std::string script;  // "L" the launcher, "D" this folder
    bool right;
    bool overwritten;       // the change, where there is one, writes over the script
    bool unjudged = false;  // this folder's --print with other commands that may print too: no change at all
};

// An Evolution script is judged by the commands its shell runs: env's shell too, continued lines joined, none
// after its exec; a script the check cannot judge is never written over, and one that runs this folder's --print
// among other commands that print too is not judged and not replaced.
TEST_F(MailCheck, EvolutionScriptsAreJudgedByWhatTheirShellRuns) {
    if (platform::PathSeparator() == '\\') {
        GTEST_SKIP() << "Evolution is read where it runs";
    }
    dir.Write("launcher", "");
    dir.Write("Orvo.ini",
              "[Files]\r\nSigFile=sig.txt\r\nSig3File=sig.html\r\n[Header]\r\nAnn\r\n;\r\n[Body]\r\nx\r\n;\r\n");
    std::filesystem::create_directories(dir.Path("xdg/evolution/sources"));
    std::filesystem::create_directories(dir.Path("xdg/evolution/signatures"));
    dir.Write("xdg/evolution/sources/1.source", "[Mail Identity]\nAddress=ann@example.org\nSignatureUid=s1\n");
    const ScriptCase cases[] = {
        {"#!/bin/sh\nexec L --print --target 3 -C D\n", true, false},
        {"#!/usr/bin/env sh\nexec L --print --target 3 -C D\n", true, false},
        {"#!/usr/bin/env -S bash\nL --print \\\n  --target 3 -C D\n", true, false},
        {"#!/bin/sh\nexec L --print --target 3 -C D\necho never run\n", true, false},
        {"#!/bin/sh\nL --print --target 3 -C D\necho more\n", false, false, true},
        {"#!/bin/sh\necho \"Ann -- sent from my desk\"\nexec L --print --target 3 -C D\n", false, false, true},
        {"#!/bin/sh\necho mine\nexec L --print --target 3 -C D/away\n", false, false},
        {"#!/usr/bin/python3\nprint('x')\n", false, false},
        {"#!/bin/sh\nexec fortune\n", false, true},
        {"#!/bin/sh\ncd D || exit 1\nexec L --print --target 3\n", true, false},
        {"#!/bin/sh\ncd D && exec L --print --html\n", true, false},
        {"#!/bin/sh\ncd /tmp\nexec fortune\n", false, false},
        {"#!/bin/sh\ncd D/away || exit 1\nexec L --print --html\n", false, true},
    };
    for (const ScriptCase& c : cases) {
        std::string text = c.script;
        for (std::size_t at = 0; (at = text.find_first_of("LD", at)) != std::string::npos;) {
            const std::string by = "'" + dir.Path(text[at] == 'L' ? "launcher" : "") + "'";
            text.replace(at, 1, by);
            at += by.size();
        }
        dir.Write("script.sh", text);
        std::filesystem::permissions(dir.Path("script.sh"), std::filesystem::perms::owner_all);
        std::filesystem::remove(dir.Path("xdg/evolution/signatures/s1"));
        std::filesystem::create_symlink(dir.Path("script.sh"), dir.Path("xdg/evolution/signatures/s1"));
        const mailcheck::ClientFindings found = mailcheck::ReadEvolution(dir.Path("xdg"), MakeTargets());
        ASSERT_EQ(found.accounts.size(), 1u);
        const mailcheck::Account& account = found.accounts[0];
        EXPECT_EQ(mailcheck::Judge(MakeTargets(), account.source, account.value).right, c.right) << text;
        EXPECT_EQ(account.change.find(dir.Path("script.sh")) != std::string::npos, c.overwritten) << account.change;
        const mailcheck::Verdict verdict = mailcheck::Judge(MakeTargets(), account.source, account.value);
        EXPECT_EQ(verdict.run.outcome == mailcheck::PrintRun::Outcome::kUnjudged, c.unjudged) << verdict.text;
        if (c.unjudged) {
            EXPECT_EQ(account.change, "") << text;
        }
    }
    // A signature.sh of the user's own in the settings folder is not written over: the new script takes a free name.
    dir.Write("script.sh", "#!/usr/bin/python3\nprint('x')\n");
    dir.Write("signature.sh", "#!/bin/sh\necho mine\n");
    const mailcheck::ClientFindings found = mailcheck::ReadEvolution(dir.Path("xdg"), MakeTargets());
    ASSERT_EQ(found.accounts.size(), 1u);
    EXPECT_EQ(found.accounts[0].edit.file, dir.Path("signature-2.sh")) << found.accounts[0].change;
    // One with the very lines the setup writes is the setup's own, and taken again.
    dir.Write("signature.sh", found.accounts[0].edit.values.at(0).second);
    EXPECT_EQ(mailcheck::ReadEvolution(dir.Path("xdg"), MakeTargets()).accounts.at(0).edit.file,
              dir.Path("signature.sh"));
}

// mutt takes a folder named as its first file and fails; neomutt passes it by.
TEST_F(MailCheck, AFolderNamedAsTheMuttrc) {
    if (platform::PathSeparator() == '\\') {
        GTEST_SKIP() << "mutt is read where it runs";
    }
    std::filesystem::create_directories(dir.Path("home/.muttrc"));
    dir.Write("home/.neomuttrc", "set signature=" + dir.Path("sig.txt") + "\n");
    mailcheck::ClientPlaces places;
    places.home = dir.Path("home");
    places.configHome = dir.Path("home/.config");
    const mailcheck::ClientFindings mutt = mailcheck::ReadMutt(places, false, MakeTargets());
    EXPECT_TRUE(mutt.found);
    EXPECT_TRUE(mutt.accounts.empty());
    ASSERT_EQ(mutt.problems.size(), 1u);
    EXPECT_EQ(mutt.problems[0].rfind(dir.Path("home/.muttrc") + ": a folder", 0), 0u) << mutt.problems[0];
    const mailcheck::ClientFindings neomutt = mailcheck::ReadMutt(places, true, MakeTargets());
    ASSERT_EQ(neomutt.accounts.size(), 1u);
    EXPECT_EQ(neomutt.place, dir.Path("home/.neomuttrc"));
}

// mutt takes muttrc-VERSION before muttrc in each of its folders, VERSION being the one its program was built
// with; the check reads that from the mutt the search path finds (a file here, never run).
TEST_F(MailCheck, MuttReadsItsVersionsFileFirst) {
    if (platform::PathSeparator() == '\\') {
        GTEST_SKIP() << "mutt is read where it runs";
    }
    struct VersionCase {
        std::vector<std::string> files;  // under home
        std::string read;
    };
    const VersionCase cases[] = {
        {{".muttrc-9.9.9", ".muttrc"}, ".muttrc-9.9.9"},
        {{".muttrc-1.0", ".muttrc"}, ".muttrc"},
        {{".mutt/muttrc-9.9.9", ".muttrc"}, ".muttrc"},
        {{".mutt/muttrc-9.9.9", ".mutt/muttrc"}, ".mutt/muttrc-9.9.9"},
        {{".config/mutt/muttrc", ".config/mutt/muttrc-9.9.9"}, ".config/mutt/muttrc-9.9.9"},
    };
    std::filesystem::create_directories(dir.Path("bin"));
    dir.Write("bin/mutt", std::string("\x7f"
                                      "ELF...\0%s/Muttrc-%s\0muttrc-9.9.9\0muttrc\0",
                                      40));
    std::filesystem::permissions(dir.Path("bin/mutt"), std::filesystem::perms::owner_all);
    const std::string path = platform::EnvironmentValue("PATH");
    SetEnvironment("PATH", dir.Path("bin"));
    mailcheck::ClientPlaces places;
    places.home = dir.Path("home");
    places.configHome = dir.Path("home/.config");
    for (const VersionCase& c : cases) {
        std::filesystem::remove_all(dir.Path("home"));
        for (const std::string& file : c.files) {
            std::filesystem::create_directories(std::filesystem::path(dir.Path("home/" + file)).parent_path());
            dir.Write("home/" + file, "set signature=" + dir.Path("sig.txt") + "\n");
        }
        const mailcheck::ClientFindings mutt = mailcheck::ReadMutt(places, false, MakeTargets());
        EXPECT_EQ(mutt.place, dir.Path("home/" + c.read)) << c.files[0];
        EXPECT_EQ(mutt.problems, std::vector<std::string>{}) << c.files[0];
    }
    // A wrapper script of mutt's name is followed to the mutt it runs, where it does no more than run it; else the
    // version is not known.
    std::filesystem::create_directories(dir.Path("wrap"));
    std::filesystem::create_directories(dir.Path("wrap2"));
    std::filesystem::create_directories(dir.Path("loop"));
    std::filesystem::create_directories(dir.Path("more"));
    dir.Write("wrap/mutt", "#!/bin/sh\n# mutt, in English\nLC_ALL=C.UTF-8\nexport LC_ALL\nexec " +
                               dir.Path("bin/mutt") + " \"$@\"\n");
    dir.Write("wrap2/mutt", "#!/bin/sh\nexec env TERM=xterm " + dir.Path("wrap/mutt") + " -n \"$@\"\n");
    dir.Write("loop/mutt", "#!/bin/sh\nexec " + dir.Path("loop/mutt") + " \"$@\"\n");
    dir.Write("more/mutt", "#!/bin/sh\n[ -t 0 ] || exit 1\nexec " + dir.Path("bin/mutt") + " \"$@\"\n");
    for (const char* folder : {"wrap", "wrap2", "loop", "more"}) {
        std::filesystem::permissions(dir.Path(std::string(folder) + "/mutt"), std::filesystem::perms::owner_all);
    }
    const std::pair<const char*, std::string> wrappers[] = {
        {"wrap", ".config/mutt/muttrc-9.9.9"},
        {"wrap2", ".config/mutt/muttrc-9.9.9"},
        {"loop", ".config/mutt/muttrc"},
        {"more", ".config/mutt/muttrc"},
    };
    for (const auto& [folder, read] : wrappers) {
        SetEnvironment("PATH", dir.Path(folder));
        EXPECT_EQ(mailcheck::ReadMutt(places, false, MakeTargets()).place, dir.Path("home/" + read)) << folder;
    }
    // Without a mutt to tell the version, the unversioned name is read, and a versioned one there is named.
    SetEnvironment("PATH", dir.Path("home"));
    const mailcheck::ClientFindings unknown = mailcheck::ReadMutt(places, false, MakeTargets());
    std::filesystem::remove(dir.Path("home/.config/mutt/muttrc-9.9.9"));
    const mailcheck::ClientFindings none = mailcheck::ReadMutt(places, false, MakeTargets());
    SetEnvironment("PATH", path);
    EXPECT_EQ(unknown.place, dir.Path("home/.config/mutt/muttrc"));
    ASSERT_EQ(unknown.problems.size(), 1u);
    EXPECT_EQ(unknown.problems[0], dir.Path("home/.config/mutt/muttrc-9.9.9") +
                                       ": no mutt on the search path tells its version, so the check reads the "
                                       "unversioned names: a mutt whose version (mutt -v) this name ends in reads "
                                       "it in their place");
    EXPECT_EQ(none.problems, std::vector<std::string>{});
    // The account's verdict is as hedged as the note: it names the file read in its place.
    const std::string hedge = "this holds only where mutt reads this file: a mutt whose version " +
                              dir.Path("home/.config/mutt/muttrc-9.9.9") + " ends in reads that one instead";
    ASSERT_EQ(unknown.accounts.size(), 1u);
    ASSERT_EQ(none.accounts.size(), 1u);
    EXPECT_EQ(std::count(unknown.accounts[0].notes.begin(), unknown.accounts[0].notes.end(), hedge), 1);
    EXPECT_EQ(none.accounts[0].notes.size() + 1, unknown.accounts[0].notes.size());
}

// A trailing backslash joins the next line to it, as mutt reads it; a name after set that is no variable (the
// next line's own set) makes mutt refuse the rest of the line, and the check reads it so and says so.
TEST_F(MailCheck, MuttJoinsContinuedLinesAndRefusesWhatIsNoVariable) {
    if (platform::PathSeparator() == '\\') {
        GTEST_SKIP() << "mutt is read where it runs";
    }
    struct JoinCase {
        std::string muttrc;  // S stands for this folder's signature file
        std::string signature;
        bool refused;
    };
    const JoinCase cases[] = {
        {"set sig_dashes=no \\\nset signature=S\n", "~/.signature", true},
        {"set sig_dashes=no; set signature=S\n", "S", false},
        {"set signature=\\\nS\n", "S", false},
        {"set signature=S sig_dashes=no\n", "S", false},
        {"set bogus-name=1 signature=S\n", "~/.signature", true},
        {"set signature=S\nset sig_dashes=no set signature=~/old.sig\n", "S", true},
        {"set nosig_dashes source=1; set signature=S\n", "~/.signature", true},
        {"set signature=S\nset ?signature sig_dashes?\n", "S", false},
        {"set signature=S\nset &signature\n", "~/.signature", false},
    };
    std::filesystem::create_directories(dir.Path("home"));
    auto expand = [&](std::string text) {
        for (std::size_t at = 0; (at = text.find('S', at)) != std::string::npos;) {
            text.replace(at, 1, dir.Path("sig.txt"));
        }
        return text.rfind("~/", 0) == 0 ? dir.Path("home") + text.substr(1) : text;
    };
    for (const JoinCase& c : cases) {
        dir.Write("home/.muttrc", expand(c.muttrc));
        const mailcheck::ClientFindings mutt =
            mailcheck::ReadMuttFile("mutt", "", dir.Path("home/.muttrc"), dir.Path("home"), MakeTargets());
        ASSERT_EQ(mutt.accounts.size(), 1u) << c.muttrc;
        EXPECT_EQ(mutt.accounts[0].value, expand(c.signature)) << c.muttrc;
        const bool refused = !mutt.problems.empty() &&
                             mutt.problems[0].find(": mutt refuses the rest of this line (set: ") != std::string::npos;
        EXPECT_EQ(refused, c.refused) << c.muttrc << (mutt.problems.empty() ? "" : mutt.problems[0]);
    }
}

struct HostileCase {
    const char* name;
    std::function<void(const TempDir& dir)> write;  // the client's files under dir/home
    std::string expected;                           // a line the report must hold
    bool once;                // and only once; else once for each client that reads the files (mutt and neomutt)
    std::string absent = "";  // what the report must not hold
};

std::string Repeated(const std::string& line, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

// Client files made to cost the check as much as they can, driven through the real readers: each reading ends
// within its budget, says once where it stopped or what it did not follow, and its report stays small.
TEST_F(MailCheck, HostileClientFilesStayWithinTheBounds) {
    if (platform::PathSeparator() == '\\') {
        GTEST_SKIP() << "mutt, aerc, Evolution and Claws Mail are read where they run";
    }
    const HostileCase cases[] = {
        {"six files, each sourcing the next ten times",
         [](const TempDir& d) {
             for (int i = 0; i < 6; ++i) {
                 d.Write("home/" + std::to_string(i) + ".rc",
                         Repeated("source " + d.Path("home/" + std::to_string(i + 1) + ".rc") + "\n", 10));
             }
             d.Write("home/6.rc", "set signature=x\n");
             d.Write("home/.muttrc", "source " + d.Path("home/0.rc") + "\n");
         },
         "the check stopped reading this client's files after 256 files", false},
        {"two files sourcing each other thousands of times",
         [](const TempDir& d) {
             d.Write("home/a.rc", Repeated("source " + d.Path("home/b.rc") + "\n", 2000));
             d.Write("home/b.rc", Repeated("source " + d.Path("home/a.rc") + "\n", 2000));
             d.Write("home/.muttrc", "source " + d.Path("home/a.rc") + "\n");
         },
         "in a loop: not followed: ", false},
        {"a variable that doubles on every line",
         [](const TempDir& d) {
             d.Write("home/.muttrc", "set my_a=aaaaaaaa\n" + Repeated("set my_a=$my_a$my_a\n", 64));
         },
         "mutt (", false},
        {"a hundred thousand hooks",
         [](const TempDir& d) {
             std::string hooks;
             for (int n = 0; n < 100000; ++n) {
                 hooks += "send-hook '~f " + std::to_string(n) + "@x' 'set signature=/x'\n";
             }
             d.Write("home/.muttrc", hooks);
         },
         "more identities and settings, not listed: ", false},
        {"continued lines without end",
         [](const TempDir& d) { d.Write("home/.muttrc", Repeated(std::string(1000, 'x') + "\\\n", 20000)); }, "mutt (",
         false},
        {"a Thunderbird profile listed ten thousand times",
         [](const TempDir& d) {
             std::filesystem::create_directories(d.Path("home/.thunderbird/p"));
             std::string profiles;
             for (int i = 0; i < 10000; ++i) {
                 profiles += "[Profile" + std::to_string(i) + "]\nPath=p\nIsRelative=1\n";
             }
             d.Write("home/.thunderbird/profiles.ini", profiles);
             d.Write("home/.thunderbird/p/prefs.js",
                     Repeated("user_pref(\"mail.identity.id1.useremail\", \"a@b\");\n", 20000));
         },
         "the check stopped reading this client's files after ", true},
        {"half a million broken preferences, then one longer than the check keeps",
         [](const TempDir& d) {
             std::filesystem::create_directories(d.Path("home/.thunderbird/p"));
             d.Write("home/.thunderbird/profiles.ini", "[Profile0]\nPath=p\n");
             d.Write("home/.thunderbird/p/prefs.js", Repeated("user_pref(\"mail.identity.id1.x\", ;\n", 500000) +
                                                         "user_pref(\"mail.identity.id1.useremail\", \"" +
                                                         std::string(20u << 20, 'x') + "\");");
         },
         "statements with a string longer than the check reads (16 MB), not read though Thunderbird takes them: 1",
         true},
        {"a million aerc accounts",
         [](const TempDir& d) {
             std::filesystem::create_directories(d.Path("home/.config/aerc"));
             d.Write("home/.config/aerc/accounts.conf",
                     Repeated("[a]\nsignature-file = " + std::string(200, 'x') + "\n", 1000000));
         },
         "the check stopped reading this client's files after 32 MB of settings kept", true},
        // Where the budget ends inside a statement, the file was read in part: its last statement is no fault.
        {"valid preferences of one form beyond what the check keeps",
         [](const TempDir& d) {
             std::filesystem::create_directories(d.Path("home/.thunderbird/p"));
             d.Write("home/.thunderbird/profiles.ini", "[Profile0]\nPath=p\n");
             std::string prefs;
             for (int n = 0; n < 200000; ++n) {
                 prefs += "user_pref(\"mail.identity.id" + std::to_string(n) + ".sig_file\", \"" +
                          std::string(100, 'x') + "\");\n";
             }
             d.Write("home/.thunderbird/p/prefs.js", prefs);
         },
         "the check stopped reading this client's files after 32 MB of settings kept", true, "syntax error"},
    };
    dir.Write("launcher", "");
    for (const HostileCase& c : cases) {
        std::filesystem::remove_all(dir.Path("home"));
        std::filesystem::create_directories(dir.Path("home"));
        c.write(dir);
        mailcheck::ClientPlaces places;
        places.home = dir.Path("home");
        places.configHome = dir.Path("home/.config");
        places.thunderbirdRoot = dir.Path("home/.thunderbird");
        const mailcheck::ClientsReport report =
            mailcheck::MailClientsReport(places, dir.Path("Orvo.ini"), dir.Path("launcher"));
        EXPECT_NE(report.text.find(c.expected), std::string::npos) << c.name << "\n" << report.text.substr(0, 2000);
        EXPECT_TRUE(c.absent.empty() || report.text.find(c.absent) == std::string::npos) << c.name << "\n"
                                                                                         << report.text.substr(0, 2000);
        // Every finding once: a loop met a million times is one line for each file that closes it.
        std::size_t said = 0;
        for (std::size_t at = 0; (at = report.text.find(c.expected, at)) != std::string::npos;
             at += c.expected.size()) {
            ++said;
        }
        EXPECT_LE(said, c.once ? 1u : 2u) << c.name;
        const std::size_t count = static_cast<std::size_t>(std::count(report.text.begin(), report.text.end(), '\r'));
        EXPECT_LT(report.text.size(), 1u << 20) << c.name;
        EXPECT_LT(count, 2000u) << c.name;
    }
}

// A client's file that is no file (a device, a FIFO) is named for what it is and gets no change; what a file
// holds reaches the report with its control characters shown, never as they stand.
TEST_F(MailCheck, NoFilesAndControlCharactersAreShownForWhatTheyAre) {
    if (platform::PathSeparator() == '\\') {
        GTEST_SKIP() << "mutt is read where it runs, and a POSIX system has devices among its files";
    }
    struct ShownCase {
        const char* name;
        std::function<void(const TempDir& d)> write;
        std::string expected;
    };
    const ShownCase cases[] = {
        {"a link to /dev/zero as the muttrc",
         [](const TempDir& d) { std::filesystem::create_symlink("/dev/zero", d.Path("home/.muttrc")); },
         "/.muttrc: a FIFO, a device or a socket, no settings file: not read, and no change is proposed into it"},
        {"a sourced device",
         [](const TempDir& d) { d.Write("home/.muttrc", "source /dev/zero\nset signature=~/old.sig\n"); },
         "/dev/zero: a FIFO, a device or a socket, no settings file"},
        {"control characters in a value",
         [](const TempDir& d) { d.Write("home/.muttrc", "set signature=\"~/\x1b[2J\x07old\xc2\x9b.sig\"\n"); },
         "/\\x1b[2J\\x07old\\u009b.sig: none of this folder's signatures"},
    };
    dir.Write("launcher", "");
    for (const ShownCase& c : cases) {
        std::filesystem::remove_all(dir.Path("home"));
        std::filesystem::create_directories(dir.Path("home"));
        c.write(dir);
        mailcheck::ClientPlaces places;
        places.home = dir.Path("home");
        places.configHome = dir.Path("home/.config");
        const mailcheck::ClientsReport report =
            mailcheck::MailClientsReport(places, dir.Path("Orvo.ini"), dir.Path("launcher"));
        EXPECT_NE(report.text.find(c.expected), std::string::npos) << c.name << "\n" << report.text;
        EXPECT_EQ(report.text.find("Permission denied"), std::string::npos) << c.name;
        EXPECT_EQ(report.text.find('\x1b'), std::string::npos) << c.name;
        // The muttrc itself no file: nothing to change in it.
        const bool noFile = std::filesystem::is_symlink(dir.Path("home/.muttrc"));
        EXPECT_TRUE(!noFile || report.text.find("change: in " + dir.Path("home/.muttrc")) == std::string::npos)
            << c.name << "\n"
            << report.text;
    }
}

// A header text without "-- " is a finding of the settings only where a client found would send the signature
// without a separator: mutt with sig_dashes, Thunderbird and Claws Mail add their own, aerc none.
TEST_F(MailCheck, AHeaderWithoutSeparatorIsAFindingWhereAClientSendsNone) {
    if (platform::PathSeparator() == '\\') {
        GTEST_SKIP() << "mutt and aerc are read where they run";
    }
    struct SeparatorCase {
        std::string muttrc;
        bool aerc;
        bool finding;
    };
    const SeparatorCase cases[] = {
        {"", false, true},
        {"set signature=S\n", false, false},
        {"set signature=S\nset sig_dashes=no\n", false, true},
        {"set signature=S\n", true, true},
    };
    dir.Write("Orvo.ini", "[Files]\r\nSigFile=sig.txt\r\n[Header]\r\nAnn\r\n;\r\n[Body]\r\nx\r\n;\r\n");
    const std::string home = platform::EnvironmentValue("HOME");
    const std::string config = platform::EnvironmentValue("XDG_CONFIG_HOME");
    SetEnvironment("HOME", dir.Path("home"));
    SetEnvironment("XDG_CONFIG_HOME", dir.Path("home/.config"));
    for (const SeparatorCase& c : cases) {
        std::filesystem::remove_all(dir.Path("home"));
        std::filesystem::create_directories(dir.Path("home/.config/aerc"));
        if (!c.muttrc.empty()) {
            std::string muttrc = c.muttrc;
            muttrc.replace(muttrc.find('S'), 1, dir.Path("sig.txt"));
            dir.Write("home/.muttrc", muttrc);
        }
        if (c.aerc) {
            dir.Write("home/.config/aerc/accounts.conf", "[a]\nsignature-file = " + dir.Path("sig.txt") + "\n");
        }
        const mailcheck::WholeCheck check = mailcheck::CheckEverything(dir.Path("Orvo.ini"));
        EXPECT_EQ(check.report.find("the header text has no \"-- \" separator line") != std::string::npos, c.finding)
            << c.muttrc << check.report;
        EXPECT_EQ(check.report.find("puts its own above the signature: mutt, neomutt") != std::string::npos, !c.finding)
            << c.muttrc << check.report;
    }
    SetEnvironment("HOME", home);
    SetEnvironment("XDG_CONFIG_HOME", config);
}

// The separator comes from what every form is written from, the header text, not from a signature file as it
// happens to be now: none written yet, a UTF-16 one, an HTML one.
TEST_F(MailCheck, SeparatorFromTheHeaderText) {
    const std::pair<std::string, bool> cases[] = {
        {"[Header]\r\n-- \r\nAnn\r\n;\r\n[Body]\r\n", true},
        // A line feed alone ends no line on Windows, where the writer reads the file as one line.
        {"[Header]\nAnn\n-- \n;\n[Body]\n", platform::PathSeparator() == '/'},
        {"[Header]\r\n--\r\nAnn\r\n;\r\n[Body]\r\n", false},
        {"[Header]\r\n-- Ann\r\n;\r\n[Body]\r\n", false},
        {"[Header]\r\nAnn\r\n;\r\n[Body]\r\n-- \r\n;\r\n", false},
    };
    dir.Write("sig.txt", std::string("-\0-\0 \0\r\0\n\0", 10));
    for (const auto& [text, separator] : cases) {
        dir.Write("Orvo.ini", "[Files]\r\nSigFile=sig.txt\r\nSig3File=sig.html\r\n" + text);
        EXPECT_EQ(mailcheck::ReadSettingsText(dir.Path("Orvo.ini")).headerSeparator, separator) << text;
        const mailcheck::CheckedTargets targets = MakeTargets();
        for (const mailcheck::CheckedTarget& target : targets.Files()) {
            EXPECT_EQ(target.ownSeparator, separator) << target.key << text;
        }
    }
    EXPECT_EQ(mailcheck::CommandWords("a \"b c\" 'd e'  f"), (std::vector<std::string>{"a", "b c", "d e", "f"}));
}

TEST_F(MailCheck, ReportSaysNothingFoundAndFreshness) {
    mailcheck::ClientFindings none("aerc", "x");
    mailcheck::ClientFindings one("Claws Mail", "y");
    one.found = true;
    mailcheck::Account account;
    account.name = "ann";
    account.source = mailcheck::Source::kFile;
    account.value = dir.Path("sig.txt");
    one.accounts.push_back(account);
    engine::TRotatorSettings rotator;
    rotator.Auto = false;
    std::size_t findings = 9;
    const std::string report = mailcheck::BuildReport({none, one}, MakeTargets(), rotator, true, findings);
    EXPECT_EQ(findings, 0u);
    EXPECT_EQ(report, "Mail clients:\raerc: no settings found\rClaws Mail (y):\r  ann: the file " +
                          dir.Path("sig.txt") +
                          ": this folder's SigFile\r    a rotator runs for this folder with Auto off and no read "
                          "trigger: a new signature only on a click in the rotator or at a start of the launcher");
    // A file that this folder's programs have not written yet gives the client nothing: said, not counted, since
    // the first write mends it.
    std::filesystem::remove(dir.Path("sig.txt"));
    EXPECT_NE(mailcheck::BuildReport({one}, MakeTargets(), rotator, true, findings)
                  .find(": this folder's SigFile\r    the file is not there yet: the client gives no signature until "
                        "the launcher or the rotator first writes it\r"),
              std::string::npos);
    EXPECT_EQ(findings, 0u);
}

// mutt, aerc and Claws Mail take what they get for UTF-8: a target written in another charset, with a letter
// beyond ASCII to lose, is said, unless the command turns it into UTF-8 itself.
TEST_F(MailCheck, ClientsThatTakeUtf8AreToldOfAnotherCharset) {
    if (platform::PathSeparator() != '/') {
        GTEST_SKIP() << "mutt, aerc and Claws Mail are read where they run";
    }
    dir.Write("launcher", "");
    std::filesystem::create_directories(dir.Path("xdg/aerc"));
    std::filesystem::create_directories(dir.Path("home/.claws-mail"));
    const std::string note = "this signature is written in another charset than UTF-8 (";
    const std::pair<std::string, bool> charsets[] = {
        {"", false}, {"SigCharset=utf-8\r\n", false}, {"SigCharset=utf-16\r\n", true}, {"Sig1Charset=ansi\r\n", true}};
    for (const auto& [charset, told] : charsets) {
        dir.Write("Orvo.ini", "[Files]\r\nSigFile=sig.txt\r\n" + charset +
                                  "[Header]\r\nAnn\r\n;\r\n[Body]\r\nJ\xc3\xbcrgen\r\n;\r\n");
        const mailcheck::CheckedTargets targets = MakeTargets();
        // The target's own form (a plain --print leaves the charset key alone).
        for (const std::string& after : {std::string(" 2>&1 || true"), std::string(" | iconv -f UTF-16 -t UTF-8")}) {
            dir.Write("xdg/aerc/accounts.conf", "[A]\nsignature-cmd = " + targets.PrintCommand(1) + after + "\n");
            dir.Write("home/.muttrc", "set signature=\"" + targets.PrintCommand(1) + after + "|\"\n");
            dir.Write("home/.claws-mail/accountrc",
                      "[Account: 1]\nsignature_type=0\nsignature_path=" + dir.Path("sig.txt") + "\n");
            const bool expected = told && after[1] != '|';
            for (const mailcheck::ClientFindings& found :
                 {mailcheck::ReadAerc(dir.Path("xdg"), dir.Path("home"), targets),
                  mailcheck::ReadMuttFile("mutt", "", dir.Path("home/.muttrc"), dir.Path("home"), targets)}) {
                ASSERT_EQ(found.accounts.size(), 1u) << found.client;
                const auto& notes = found.accounts[0].notes;
                EXPECT_EQ(std::any_of(notes.begin(), notes.end(),
                                      [&](const std::string& n) { return n.rfind(note, 0) == 0; }),
                          expected)
                    << found.client << charset << after;
            }
            const mailcheck::ClientFindings claws = mailcheck::ReadClaws(dir.Path("home"), targets);
            ASSERT_EQ(claws.accounts.size(), 1u);
            const auto& notes = claws.accounts[0].notes;
            EXPECT_EQ(
                std::any_of(notes.begin(), notes.end(), [&](const std::string& n) { return n.rfind(note, 0) == 0; }),
                told)
                << charset;
        }
    }
}

// Claws Mail takes a file's path as written, "~" and all; aerc takes a section named twice as one account, a later
// value of a key over an earlier one.
TEST_F(MailCheck, ClawsAndAercReadAsTheyDo) {
    if (platform::PathSeparator() == '\\') {
        GTEST_SKIP() << "aerc and Claws Mail are read where they run";
    }
    dir.Write("launcher", "");
    std::filesystem::create_directories(dir.Path("xdg/aerc"));
    std::filesystem::create_directories(dir.Path(".claws-mail"));
    const mailcheck::CheckedTargets targets = MakeTargets();
    dir.Write(".claws-mail/accountrc", "[Account: 1]\nsignature_type=0\nsignature_path=~/sig.txt\n");
    const mailcheck::ClientFindings claws = mailcheck::ReadClaws(dir.Path(), targets);
    ASSERT_EQ(claws.accounts.size(), 1u);
    EXPECT_FALSE(mailcheck::Judge(targets, claws.accounts[0].source, claws.accounts[0].value).right);
    const auto& notes = claws.accounts[0].notes;
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                            [&](const std::string& n) { return n.ends_with("the path is " + dir.Path("sig.txt")); }));
    EXPECT_NE(claws.accounts[0].change, "");
    const std::string print = "signature-cmd = " + targets.PrintCommand() + "\n";
    const struct {
        std::string file;
        std::vector<std::pair<std::string, bool>> accounts;  // name, this folder's
    } cases[] = {
        {"[A]\n" + print + "[A]\nsignature-cmd = cat old.sig\n", {{"A", false}}},
        {"[A]\nsignature-file = old.sig\n[B]\nx = y\n[A]\n" + print, {{"A", true}, {"B", false}}},
    };
    for (const auto& c : cases) {
        dir.Write("xdg/aerc/accounts.conf", c.file);
        const mailcheck::ClientFindings aerc = mailcheck::ReadAerc(dir.Path("xdg"), dir.Path(), targets);
        ASSERT_EQ(aerc.accounts.size(), c.accounts.size()) << c.file;
        for (std::size_t i = 0; i < c.accounts.size(); ++i) {
            EXPECT_EQ(aerc.accounts[i].name, c.accounts[i].first) << c.file;
            EXPECT_EQ(mailcheck::Judge(targets, aerc.accounts[i].source, aerc.accounts[i].value).right,
                      c.accounts[i].second)
                << c.file;
        }
    }
}

// What reaches mutt is held against the settings file's letters: a plain --print passes its bytes as they stand,
// --target N gives the target's charset, and an iconv turns what it is told it gets into UTF-8. A mismatch is said,
// and the change is the command with the conversion the letters need.
TEST_F(MailCheck, PrintedLettersAreHeldAgainstTheSettingsFilesCharset) {
    if (platform::PathSeparator() != '/') {
        GTEST_SKIP() << "mutt is read where it runs";
    }
    struct LettersCase {
        std::string entry;    // the bytes of the one entry
        std::string charset;  // Sig3Charset
        std::string command;  // after the launcher's command for this folder ("T" for --target 3 in place of it)
        std::string note;     // the start of the note, or empty for none
        std::string change;   // what the proposed signature command ends in, or empty for no change
    };
    const std::string raw = "Orvo.ini's texts are not UTF-8";
    const std::string again = "the command has iconv read what it prints as WINDOWS-1252";
    const std::string bom = "this signature is written behind a UTF-8 byte-order mark (Sig3Charset=utf-8-bom)";
    const std::string cut =
        "the command has iconv read what it prints as UTF-8, but Orvo.ini's texts are "
        "Windows-1252: iconv stops at the first letter beyond ASCII";
    const std::string dropped =
        "the command has iconv read what it prints as UTF-8, but Orvo.ini's texts are "
        "Windows-1252: iconv leaves out each letter";
    const std::string utf8 = "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac";
    const std::string cp1252 = "Gr\xfc\xdf \x80";
    const LettersCase cases[] = {
        {"Gr\xfc\xdf"
         "e",
         "", " 2>&1", raw, " 2>&1 | iconv -f WINDOWS-1252 -t UTF-8 |"},
        {"Gr\xfc\xdf"
         "e",
         "", " 2>&1 | iconv -f WINDOWS-1252 -t UTF-8", "", ""},
        {"Gr\xfc\xdf"
         "e",
         "", " 2>&1 | iconv -fCP1252 -t UTF-8", "", ""},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         "", " 2>&1", "", ""},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         "", " 2>&1 | iconv -f WINDOWS-1252 -t UTF-8", again, " 2>&1 |"},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         "", " 2>&1 | iconv --from-code=windows-1252 -t UTF-8", again, " 2>&1 |"},
        {"Gruesse", "", " 2>&1 | iconv -f WINDOWS-1252 -t UTF-8", "", ""},
        // iconv's options as glibc's argp reads them: abbreviated long options, clusters, charset aliases.
        {utf8, "", " 2>&1 | iconv --from=WINDOWS-1252 -t UTF-8", again, " 2>&1 |"},
        {utf8, "", " 2>&1 | iconv -cf WINDOWS-1252 -t UTF-8", again, " 2>&1 |"},
        {utf8, "", " 2>&1 | iconv -cfWINDOWS-1252 -t UTF-8", again, " 2>&1 |"},
        {utf8, "", " 2>&1 | iconv --fr=windows-1252 --to-code=utf8", again, " 2>&1 |"},
        {utf8, "", " 2>&1 | iconv -f UTF-8//IGNORE -t UTF-8", "", ""},
        {utf8, "", " 2>&1 | iconv --from-code utf_8 --t UTF-8//TRANSLIT", "", ""},
        {utf8, "", " 2>&1 | iconv -f utf8 -t LATIN1", "the command has iconv write LATIN1", " 2>&1 |"},
        {cp1252, "", " 2>&1 | iconv -fcp1252 --to=utf-8", "", ""},
        {cp1252, "", " 2>&1 | iconv --from-code windows_1252 -tUTF8", "", ""},
        // Windows-1252 bytes that iconv is told are UTF-8: it ends at the first, or leaves each out.
        {cp1252, "", " 2>&1 | iconv -f UTF-8 -t UTF-8", cut, " 2>&1 | iconv -f WINDOWS-1252 -t UTF-8 |"},
        {cp1252, "", " 2>&1 | iconv -c -f utf-8 -t UTF-8", dropped, " 2>&1 | iconv -f WINDOWS-1252 -t UTF-8 |"},
        {cp1252, "", " 2>&1 | iconv -f UTF-8//IGNORE -t UTF-8",
         "the command has iconv read what it prints as UTF-8//IGNORE, but Orvo.ini's texts are Windows-1252: iconv "
         "leaves out each letter",
         " 2>&1 | iconv -f WINDOWS-1252 -t UTF-8 |"},
        {cp1252, "", " 2>&1 | iconv -f ISO-8859-1 -t UTF-8", "the command has iconv read what it prints as ISO-8859-1",
         " 2>&1 | iconv -f WINDOWS-1252 -t UTF-8 |"},
        {cp1252, "", " 2>&1 | iconv -f WINDOWS-1252 -t ISO-8859-1", "the command has iconv write ISO-8859-1",
         " 2>&1 | iconv -f WINDOWS-1252 -t UTF-8 |"},
        {"Gruesse", "", " 2>&1 | iconv -f UTF-8 -t LATIN1", "", ""},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         "utf-8-bom", "T 2>&1", bom, ""},
        {"Gr\xfc\xdf"
         "e",
         "utf-8", "T 2>&1", "", ""},
        {"Gr\xfc\xdf"
         "e",
         "utf-8", " 2>&1", raw, " 2>&1 | iconv -f WINDOWS-1252 -t UTF-8 |"},
    };
    dir.Write("launcher", "");
    std::filesystem::create_directories(dir.Path("home"));
    for (const LettersCase& c : cases) {
        dir.Write("Orvo.ini", "[Files]\r\nSigFile=sig.txt\r\nSig3File=s3.txt\r\nSig3Charset=" + c.charset +
                                  "\r\n[Header]\r\n-- \r\n;\r\n[Body]\r\n" + c.entry + "\r\n;\r\n");
        const mailcheck::CheckedTargets targets = MakeTargets();
        const bool third = c.command[0] == 'T';
        const std::string command = targets.PrintCommand(third ? 3 : 0) + c.command.substr(third ? 1 : 0);
        dir.Write("home/.muttrc", "set sig_dashes=no\nset signature=\"" + command + " |\"\n");
        const mailcheck::ClientFindings found =
            mailcheck::ReadMuttFile("mutt", "", dir.Path("home/.muttrc"), dir.Path("home"), targets);
        ASSERT_EQ(found.accounts.size(), 1u);
        const mailcheck::Account& account = found.accounts[0];
        const std::string notes = account.notes.empty() ? "" : account.notes[0];
        EXPECT_EQ(notes.substr(0, c.note.size()), c.note) << command;
        EXPECT_EQ(notes.empty(), c.note.empty()) << command << ": " << notes;
        const std::string proposed = "set signature=\"" + targets.PrintCommand(third ? 3 : 0) + c.change + "\"";
        EXPECT_EQ(account.change.find(proposed) != std::string::npos, !c.change.empty()) << command << "\n"
                                                                                         << account.change;
        EXPECT_EQ(account.change.empty(), c.change.empty()) << command << "\n" << account.change;
    }
}

struct FreshnessCase {
    bool rotatorRuns;
    bool automatic;
    int afterRead;
    mailcheck::Source source;
    std::string said;
};

// How fresh a file's signature is follows from a running rotator first, then from what its settings make it do.
TEST_F(MailCheck, FreshnessFromTheRunningRotatorAndItsSettings) {
    // Only the Linux rotator has the read trigger; the Windows one goes by Auto.
    const std::string afterRead = platform::PathSeparator() == '/'
                                      ? "a rotator runs for this folder: a new signature after each read "
                                        "(RotateAfterRead=5 s)"
                                      : "a rotator runs for this folder: a new signature every 30 minutes (Auto on)";
    const std::string none =
        "no rotator runs for this folder: one signature per session, a new one only at the next start of the launcher";
    const FreshnessCase cases[] = {
        {false, true, 0, mailcheck::Source::kFile, none},
        {false, false, 5, mailcheck::Source::kFile, none},
        {true, true, 0, mailcheck::Source::kFile, "a rotator runs for this folder: a new signature every 30 minutes"},
        {true, true, 5, mailcheck::Source::kFile, afterRead},
        {true, false, 0, mailcheck::Source::kFile, "a rotator runs for this folder with Auto off and no read trigger"},
        {false, false, 0, mailcheck::Source::kCommand, "a new signature for every message"},
    };
    dir.Write("launcher", "");
    const mailcheck::CheckedTargets targets = MakeTargets();
    for (const FreshnessCase& c : cases) {
        mailcheck::ClientFindings client("mutt", "rc");
        client.found = true;
        mailcheck::Account account;
        account.name = "signature";
        account.source = c.source;
        account.value = c.source == mailcheck::Source::kFile ? dir.Path("sig.txt") : targets.PrintCommand();
        client.accounts.push_back(account);
        engine::TRotatorSettings rotator;
        rotator.Auto = c.automatic;
        rotator.RotateAfterRead = c.afterRead;
        std::size_t findings = 0;
        const std::string report = mailcheck::BuildReport({client}, targets, rotator, c.rotatorRuns, findings);
        EXPECT_NE(report.find("\r    " + c.said), std::string::npos) << report;
    }
}

#ifdef _WIN32
// An Outlook 16.0 as Outlook lays out its keys in the current user's registry (the test prefix's), removed again.
class OutlookRegistry : public MailCheck {
protected:
    static constexpr const wchar_t* kOffice = L"Software\\Microsoft\\Office\\16.0";
    OutlookRegistry() {
        std::filesystem::create_directories(std::filesystem::path(dir.Path("Microsoft")) / "Signatures");
        settings.SigFile = dir.Path("Microsoft\\Signatures\\Orvo.txt");
        dir.Write("Microsoft\\Signatures\\Orvo.txt", "-- \r\nAnn\r\n");
        const std::wstring account =
            std::wstring(kOffice) + L"\\Outlook\\Profiles\\Outlook\\9375CFF0413111d3B88A00104B2A6676\\00000002";
        Binary(account, L"Account Name", L"ann@example.org");
        Binary(account, L"New Signature", L"Orvo");
        Binary(account, L"Reply-Forward Signature", L"Old");
    }
    ~OutlookRegistry() override { RegDeleteTreeW(HKEY_CURRENT_USER, kOffice); }
    static void Binary(const std::wstring& key, const wchar_t* name, const std::wstring& text) {
        testing_support::SetOutlookBinary(key, name, text);
    }
    static void Set(const std::wstring& key, const wchar_t* name, DWORD type, const void* data, std::size_t size) {
        testing_support::SetUserValue(key, name, type, data, size);
    }
    std::string Report() const {
        std::size_t findings = 0;
        return mailcheck::BuildReport({mailcheck::ReadOutlook(dir.Path(), MakeTargets())}, MakeTargets(), {}, false,
                                      findings);
    }
};

// The Windows rotator's lock, taken through the rotator's own class: held while it lives, for its folder only
// (in any letter case, with a trailing separator or without).
TEST_F(MailCheck, ARotatorRunsWhileItsLockIsHeld) {
    std::filesystem::create_directories(dir.Path("other"));
    EXPECT_FALSE(platform::RotatorRuns(dir.Path()));
    {
        const toolkit::TSingleInstance rotator(dir.Path(), "MailCheckTestRotatorFolder");
        ASSERT_TRUE(rotator.First());
        EXPECT_TRUE(platform::RotatorRuns(dir.Path()));
        std::string upper = dir.Path() + "\\";
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_TRUE(platform::RotatorRuns(upper));
        EXPECT_FALSE(platform::RotatorRuns(dir.Path("other")));
    }
    EXPECT_FALSE(platform::RotatorRuns(dir.Path()));
}

TEST_F(OutlookRegistry, NewMailAndRepliesEachHeldAgainstTheTargets) {
    const std::string report = Report();
    EXPECT_NE(report.find("  Outlook 16.0, Outlook: ann@example.org (new mail): the file " +
                          dir.Path("Microsoft\\Signatures\\Orvo.txt") + ": this folder's SigFile\r    HTML and rich"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("(replies and forwards): the file " + dir.Path("Microsoft\\Signatures\\Old.txt") +
                          ": none of this folder's signatures\r    change: in Outlook, File > Options > Mail > "
                          "Signatures, for the account: Orvo"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("roaming signatures are on"), std::string::npos) << report;
}

TEST_F(OutlookRegistry, ForcedSignatureFolderAndRoamingToggle) {
    const std::wstring settingsKey = std::wstring(kOffice) + L"\\Common\\MailSettings";
    Set(settingsKey, L"NewSignature", REG_SZ, L"Policy", sizeof L"Policy");
    const DWORD off = 1;
    Set(std::wstring(kOffice) + L"\\Outlook\\Setup", L"DisableRoamingSignaturesTemporaryToggle", REG_DWORD, &off,
        sizeof off);
    Set(std::wstring(kOffice) + L"\\Common\\General", L"Signatures", REG_SZ, L"Signaturen", sizeof L"Signaturen");
    const std::string report = Report();
    EXPECT_NE(report.find("(new mail): the file " + dir.Path("Microsoft\\Signaturen\\Policy.txt") +
                          ": none of this folder's signatures\r    MailSettings forces this signature for every "
                          "account (Policy)"),
              std::string::npos)
        << report;
    // Only a set of the forced name is used: a target that writes it, not a choice in the account's dialog.
    EXPECT_NE(report.find("change: in Orvo.ini, Sig3File=outlook:Policy, which writes the signature MailSettings "
                          "forces in " +
                          dir.Path("Microsoft\\Signaturen")),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("roaming"), std::string::npos) << report;
}

// Where MailSettings forces a signature, choosing this folder's set for the account changes nothing: the change
// is a target for the forced name, at the first free key.
TEST_F(OutlookRegistry, AForcedSignatureIsMadeThisFoldersByATargetOfItsName) {
    const std::string folder = dir.Path("Microsoft\\Signatures");
    dir.Write("Orvo.ini", "[Files]\r\nSigFile=" + settings.SigFile + "\r\nSig3File=outlook:" + folder + "\\Orvo\r\n");
    Set(std::wstring(kOffice) + L"\\Common\\MailSettings", L"NewSignature", REG_SZ, L"Policy", sizeof L"Policy");
    const std::string report = Report();
    const std::string newMail = report.substr(0, report.find("(replies and forwards)"));
    EXPECT_EQ(newMail.find("for the account: Orvo"), std::string::npos) << report;
    EXPECT_NE(newMail.find("change: in Orvo.ini, Sig4File=outlook:Policy, which writes the signature MailSettings "
                           "forces in " +
                           folder),
              std::string::npos)
        << report;
}

// A new target is advised at the first key the settings leave free, and at none when all are in use; its name is
// one that no signature of Outlook's folder has.
TEST_F(OutlookRegistry, ANewTargetIsAdvisedAtAFreeKeyOnly) {
    for (const int used : {6, 7}) {
        std::string keys = "[Files]\r\nSigFile=" + dir.Path("elsewhere.txt") + "\r\n";
        for (int number = 3; number < 3 + used; ++number) {
            keys += "Sig" + std::to_string(number) + "File=" + dir.Path("t" + std::to_string(number) + ".txt") + "\r\n";
        }
        dir.Write("Orvo.ini", keys);
        settings.SigFile = dir.Path("elsewhere.txt");
        const std::string report = Report();
        for (int number = 3; number < 3 + used; ++number) {
            EXPECT_EQ(report.find("Sig" + std::to_string(number) + "File=outlook:"), std::string::npos) << report;
        }
        if (used == 6) {
            // Named as no signature of the folder is: Orvo.txt is there.
            EXPECT_NE(
                report.find("change: in Orvo.ini, Sig9File=outlook:Orvo2, which writes its .htm, .rtf and .txt in "),
                std::string::npos)
                << report;
        } else {
            EXPECT_NE(report.find("every key from Sig3File to Sig9File names a target already"), std::string::npos)
                << report;
        }
    }
}

// Roaming signatures are off with either value at 1, in the user's Setup key or in its policy twin.
TEST_F(OutlookRegistry, RoamingSignaturesAreOffByEitherValueInEitherKey) {
    EXPECT_NE(Report().find("roaming signatures are on"), std::string::npos);
    const std::wstring policies = L"Software\\Policies\\Microsoft\\Office\\16.0";
    for (const std::wstring& office : {std::wstring(kOffice), policies}) {
        for (const wchar_t* name : {L"DisableRoamingSignaturesTemporaryToggle", L"DisableRoamingSignatures"}) {
            const DWORD off = 1;
            Set(office + L"\\Outlook\\Setup", name, REG_DWORD, &off, sizeof off);
            const std::string report = Report();
            EXPECT_EQ(report.find("roaming"), std::string::npos) << report;
            RegDeleteKeyValueW(HKEY_CURRENT_USER, (office + L"\\Outlook\\Setup").c_str(), name);
        }
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, policies.c_str());
}

// Outlook compares signature names as Windows compares file names, whatever the letters' case.
TEST_F(OutlookRegistry, SignatureNamesMatchInAnyCaseOfAnyLetter) {
    const std::string folder = dir.Path("Microsoft\\Signatures");
    dir.Write("Orvo.ini", "[Files]\r\nSigFile=" + settings.SigFile + "\r\nSig3File=outlook:" + folder +
                              "\\J\xC3\xBCrgen \xC5\x81ukasz\r\n");
    const std::wstring account =
        std::wstring(kOffice) + L"\\Outlook\\Profiles\\Outlook\\9375CFF0413111d3B88A00104B2A6676\\00000002";
    Binary(account, L"New Signature", L"J\u00dcRGEN \u0141UKASZ");
    const std::string report = Report();
    EXPECT_NE(report.find("(new mail): Outlook's signature J\xC3\x9CRGEN \xC5\x81UKASZ (.htm, .rtf and .txt in " +
                          folder + "): this folder's Sig3File"),
              std::string::npos)
        << report;
}

// With a Signatures value under an older version only, the check looks in the folder the programs write into.
TEST_F(OutlookRegistry, TheFolderIsTheOneTheProgramsWriteInto) {
    const std::wstring older = L"Software\\Microsoft\\Office\\15.0\\Common\\General";
    Set(older, L"Signatures", REG_SZ, L"Firmas", sizeof L"Firmas");
    const std::string report = Report();
    const std::string written = platform::SignaturesFolderIn(dir.Path());
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Office\\15.0");
    EXPECT_EQ(written, dir.Path("Microsoft\\Firmas"));
    EXPECT_NE(report.find("(new mail): the file " + dir.Path("Microsoft\\Firmas\\Orvo.txt")), std::string::npos)
        << report;
}

// Outlook 2010 keeps its profiles under the Windows Messaging Subsystem's key, not under its version's.
TEST_F(OutlookRegistry, Outlook2010sAccountsAreReadWhereItKeepsThem) {
    const std::wstring office2010 = L"Software\\Microsoft\\Office\\14.0";
    const std::wstring profile =
        L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles\\Orvo Test";
    Set(office2010 + L"\\Outlook", L"Orvo", REG_SZ, L"", sizeof L"");
    Binary(profile + L"\\9375CFF0413111d3B88A00104B2A6676\\00000003", L"Account Name", L"old@example.org");
    Binary(profile + L"\\9375CFF0413111d3B88A00104B2A6676\\00000003", L"New Signature", L"Orvo");
    const std::string report = Report();
    RegDeleteTreeW(HKEY_CURRENT_USER, office2010.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, profile.c_str());
    EXPECT_NE(report.find("Outlook 14.0, Orvo Test: old@example.org (new mail): the file " +
                          dir.Path("Microsoft\\Signatures\\Orvo.txt") + ": this folder's SigFile"),
              std::string::npos)
        << report;
}

// An outlook: target is the account's signature only as the whole set: named in the registry, all three files there.
TEST_F(OutlookRegistry, OutlookSetsAreTheAccountsSignaturesWhenAllTheirFilesAreThere) {
    const std::string folder = dir.Path("Microsoft\\Signatures");
    dir.Write("Orvo.ini", "[Files]\r\nSigFile=" + settings.SigFile + "\r\nSig3File=outlook:" + folder + "\\Orvo\r\n");
    const std::string set = "Outlook's signature Orvo (.htm, .rtf and .txt in " + folder + "): this folder's Sig3File";
    std::string report = Report();
    EXPECT_NE(report.find("(new mail): " + set + "\r    not written yet, so Outlook does not offer it: " + folder +
                          "\\Orvo.htm\r    not written yet, so Outlook does not offer it: " + folder + "\\Orvo.rtf\r"),
              std::string::npos)
        << report;
    EXPECT_NE(
        report.find("(replies and forwards): the file " + folder +
                    "\\Old.txt: none of this folder's signatures\r    change: in Outlook, File > Options > Mail > "
                    "Signatures, for the account: Orvo"),
        std::string::npos)
        << report;
    dir.Write("Microsoft\\Signatures\\Orvo.htm", "<html></html>");
    dir.Write("Microsoft\\Signatures\\Orvo.rtf", "{\\rtf1}");
    Set(std::wstring(kOffice) + L"\\Common\\MailSettings", L"ReplySignature", REG_SZ, L"orvo", sizeof L"orvo");
    report = Report();
    EXPECT_EQ(report.find("not written yet"), std::string::npos) << report;
    EXPECT_NE(report.find("(replies and forwards): Outlook's signature orvo (.htm, .rtf and .txt in " + folder +
                          "): this folder's Sig3File\r    MailSettings forces"),
              std::string::npos)
        << report;
}
#endif

}  // namespace
