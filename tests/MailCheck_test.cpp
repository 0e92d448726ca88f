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
#include "platform/System.h"
#include "support/TempDir.h"

#ifdef _WIN32
#include <windows.h>
#endif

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

TEST_F(MailCheck, NewerTargetsAreTheirFilesAndAnOutlookSetsTextAndHtml) {
    std::filesystem::create_directories(dir.Path("ol"));
    const std::string sep(1, platform::PathSeparator());
    dir.Write("Orvo.ini", "[Files]\r\nSigFile=sig.txt\r\nSig3File=" + dir.Path("sig3.html") + "\r\nSig4File=outlook:" +
                              dir.Path("ol") + sep + "Mine\r\nSig5File=" + dir.Path("sig5.txt") + "\r\n");
    const mailcheck::Targets targets = MakeTargets();
    const struct {
        std::string file;
        const char* key;
        mailcheck::TargetKind kind;
    } expected[] = {{"sig3.html", "Sig3File", mailcheck::TargetKind::kHtml},
                    {"ol" + sep + "Mine.htm", "Sig4File", mailcheck::TargetKind::kHtml},
                    {"ol" + sep + "Mine.txt", "Sig4File", mailcheck::TargetKind::kPlainText},
                    {"sig5.txt", "Sig5File", mailcheck::TargetKind::kPlainText}};
    for (const auto& file : expected) {
        const mailcheck::Target* target = targets.FileTarget(dir.Path(file.file));
        ASSERT_NE(target, nullptr) << file.file;
        EXPECT_EQ(target->key, file.key);
        EXPECT_EQ(target->kind, file.kind) << file.file;
    }
    EXPECT_EQ(targets.FileTarget(dir.Path("ol" + sep + "Mine.rtf")), nullptr);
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
    // Outlook keeps the names of signatures as UTF-16 bytes with their closing zero, in binary values.
    static void Binary(const std::wstring& key, const wchar_t* name, const std::wstring& text) {
        Set(key, name, REG_BINARY, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }
    static void Set(const std::wstring& key, const wchar_t* name, DWORD type, const void* data, std::size_t size) {
        HKEY open = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &open, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(open, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
        RegCloseKey(open);
    }
    std::string Report() const {
        return mailcheck::BuildReport({mailcheck::ReadOutlook(dir.Path(), MakeTargets())}, MakeTargets(), {});
    }
};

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

TEST_F(OutlookRegistry, AnOutlookTargetIsTheSignatureItWrites) {
    dir.Write("Orvo.ini", "[Files]\r\nSigFile=" + settings.SigFile +
                              "\r\nSig3File=outlook:" + dir.Path("Microsoft\\Signatures\\Old") + "\r\n");
    const std::string report = Report();
    EXPECT_NE(report.find("(replies and forwards): the file " + dir.Path("Microsoft\\Signatures\\Old.txt") +
                          ": this folder's Sig3File"),
              std::string::npos)
        << report;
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
    EXPECT_NE(report.find("change: in Orvo.ini, SigFile= a .txt file in " + dir.Path("Microsoft\\Signaturen")),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("roaming"), std::string::npos) << report;
}
#endif

}  // namespace
