// The mail clients' check over real files in a temporary home: Thunderbird's preference lines as Thunderbird
// writes them and as a hand may break them, the bounds of a client's file, the targets' comparison by identity,
// and the report's verdicts, changes and freshness. What the real clients write is read in
// tests/mailclients/clientcheck_test.py.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "mailcheck/ClientFile.h"
#include "mailcheck/ClientReport.h"
#include "mailcheck/IniFile.h"
#include "mailcheck/Readers.h"
#include "mailcheck/Targets.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

class MailCheck : public ::testing::Test {
protected:
    MailCheck() {
        dir.Write("sig.txt", "-- \r\nAnn\r\n");
        dir.Write("Orvo.ini", "[Files]\r\nSigFile=sig.txt\r\n");
        settings.SigFile = "sig.txt";
        std::filesystem::create_directories(std::filesystem::path(dir.Path("tb")) / "p");
    }
    mailcheck::Targets MakeTargets() const {
        return mailcheck::BuildTargets(settings, dir.Path("Orvo.ini"), dir.Path("launcher"));
    }
    // The Thunderbird profile "p" under dir/tb with prefs given, and what the reader finds in it.
    mailcheck::ClientFindings Thunderbird(const std::string& prefs) const {
        dir.Write("tb/profiles.ini", "[Profile0]\r\nName=p\r\nIsRelative=1\r\nPath=p\r\n");
        dir.Write("tb/p/prefs.js", prefs);
        return mailcheck::ReadThunderbird(dir.Path("tb"), MakeTargets());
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
    ::testing::Values(PreferenceCase{"Attached",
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
                                     mailcheck::Source::kFile, true, 1}),
    [](const ::testing::TestParamInfo<PreferenceCase>& info) { return std::string(info.param.name); });

TEST_F(MailCheck, ProfilePathsRelativeToTheProfile) {
    const mailcheck::ClientFindings found =
        Thunderbird(kIdentity +
                    "user_pref(\"mail.identity.id1.attach_signature\", true);\n"
                    "user_pref(\"mail.identity.id1.sig_file-rel\", \"[ProfD]../../sig.txt\");\n");
    ASSERT_EQ(found.accounts.size(), 1u);
    EXPECT_TRUE(mailcheck::Judge(MakeTargets(), found.accounts[0].source, found.accounts[0].value).right);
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
    const mailcheck::Targets targets = MakeTargets();
    ASSERT_NE(targets.FileTarget(dir.Path("sig.txt")), nullptr);
    EXPECT_EQ(targets.FileTarget(dir.Path("sig.txt"))->key, "SigFile");
    EXPECT_TRUE(targets.Files()[0].ownSeparator);
    EXPECT_EQ(targets.FileTarget(dir.Path("Orvo.ini")), nullptr);
    EXPECT_EQ(targets.FileTarget(dir.Path("absent.txt")), nullptr);

    dir.Write("launcher", "");
    const mailcheck::Targets withLauncher = MakeTargets();
    bool elsewhere = false;
    EXPECT_TRUE(withLauncher.IsPrintCommand(withLauncher.PrintCommand(), elsewhere));
    EXPECT_FALSE(withLauncher.IsPrintCommand("\"" + dir.Path("launcher") + "\" --print", elsewhere));
    EXPECT_TRUE(elsewhere);
    EXPECT_FALSE(withLauncher.IsPrintCommand("\"" + dir.Path("launcher") + "\" -C \"" + dir.Path() + "\"", elsewhere));
    EXPECT_FALSE(elsewhere);
    EXPECT_FALSE(withLauncher.IsPrintCommand("fortune --print", elsewhere));
}

TEST(MailCheckText, SeparatorLinesAndCommandWords) {
    EXPECT_TRUE(mailcheck::HoldsSeparator("-- \r\nAnn"));
    EXPECT_TRUE(mailcheck::HoldsSeparator("Ann\n-- "));
    EXPECT_FALSE(mailcheck::HoldsSeparator("--\r\nAnn"));
    EXPECT_FALSE(mailcheck::HoldsSeparator("-- Ann"));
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
    const std::string report = mailcheck::BuildReport({none, one}, MakeTargets(), rotator);
    EXPECT_EQ(report, "Mail clients:\raerc: no settings found\rClaws Mail (y):\r  ann: the file " +
                          dir.Path("sig.txt") +
                          ": this folder's SigFile\r    Auto=0 and no RotateAfterRead: a new signature only at a start "
                          "of the launcher or on a click in the rotator");
}

}  // namespace
