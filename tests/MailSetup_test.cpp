// The setup's editing of the clients' files: its block of lines and the keys of a section on files as users keep
// them, and a change made and undone through the record and the copy beside the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mailcheck/IniFile.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailsetup/ApplyChanges.h"
#include "mailsetup/EditedText.h"
#include "mailsetup/LeftAlone.h"
#include "mailsetup/MarkedBlock.h"
#include "mailsetup/Md5.h"
#include "mailsetup/RegistryFile.h"
#include "mailsetup/SectionKeys.h"
#include "mailsetup/SetupItems.h"
#include "mailsetup/SetupRecord.h"
#include "mailsetup/SetupTexts.h"
#include "mailsetup/ThunderbirdPrefs.h"
#include "mailsetup/UndoSetup.h"
#include "platform/System.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;
using Lines = std::vector<std::pair<std::string, std::string>>;
const std::string kBegin = "# " + std::string(mailsetup::kBlockBegin);
const std::string kEnd = "# " + std::string(mailsetup::kBlockEnd);

struct BlockCase {
    const char* name;
    std::string before;
    mailsetup::LineSyntax syntax;
    std::optional<std::string> after;  // nothing: left alone
};

TEST(MailSetup, BlockOfLinesOnOddFiles) {
    const Lines lines{{"set signature=\"x |\"", "set signature="}, {"set sig_dashes=no", "set sig_dashes="}};
    const std::string block = kBegin + "\nset signature=\"x |\"\nset sig_dashes=no\n" + kEnd + "\n";
    const auto slash = [](std::string text) {
        for (std::size_t at = text.find("# Orvo95"); at != std::string::npos; at = text.find("# Orvo95", at)) {
            text.replace(at, 1, "//");
        }
        return text;
    };
    const std::vector<BlockCase> cases{
        {"no file", "", mailsetup::LineSyntax::kHashComments, block},
        {"a last line without its end", "set a=b", mailsetup::LineSyntax::kHashComments, "set a=b\n" + block},
        {"Windows line ends", "set a=b\r\n", mailsetup::LineSyntax::kHashComments,
         "set a=b\r\n" + kBegin + "\r\nset signature=\"x |\"\r\nset sig_dashes=no\r\n" + kEnd + "\r\n"},
        {"the block there: its line replaced, a new one added, the lines after kept",
         "set a=b\n" + kBegin + "\nset signature=old\n" + kEnd + "\nset c=d", mailsetup::LineSyntax::kHashComments,
         "set a=b\n" + kBegin + "\nset signature=\"x |\"\nset sig_dashes=no\n" + kEnd + "\nset c=d"},
        {"the block already so", "set a=b\n" + block, mailsetup::LineSyntax::kHashComments, "set a=b\n" + block},
        {"a last line that goes on in the next", "set a=\\\n", mailsetup::LineSyntax::kHashComments, std::nullopt},
        {"the block begun twice", kBegin + "\n" + block, mailsetup::LineSyntax::kHashComments, std::nullopt},
        {"the block ended before it begins", kEnd + "\n" + kBegin + "\n", mailsetup::LineSyntax::kHashComments,
         std::nullopt},
        {"the block begun, never ended", kBegin + "\nset a=b\n", mailsetup::LineSyntax::kHashComments, std::nullopt},
        {"a comment left open", "user_pref(\"a\", 1);\n/* off\n", mailsetup::LineSyntax::kSlashComments, std::nullopt},
        {"a comment closed", "/* on */\n", mailsetup::LineSyntax::kSlashComments, "/* on */\n" + slash(block)},
        // Thunderbird reads the block's lines as part of a statement left open, and drops them with it.
        {"a last statement without its ;", "user_pref(\"a\", false)", mailsetup::LineSyntax::kSlashComments,
         std::nullopt},
        {"a last statement without its ; before a comment", "user_pref(\"a\", 1) // x\n",
         mailsetup::LineSyntax::kSlashComments, std::nullopt},
        {"a string left open", "user_pref(\"a\", \"x);\n", mailsetup::LineSyntax::kSlashComments, std::nullopt},
        {"a NUL byte, where Thunderbird stops reading", std::string("user_pref(\"a\", 1);\n\0\n", 20),
         mailsetup::LineSyntax::kSlashComments, std::nullopt},
        {"/* and */ in strings are no comment",
         "user_pref(\"h\", \"http://example.org/*/x\");\nuser_pref(\"q\", 'a\\'/*');\n",
         mailsetup::LineSyntax::kSlashComments,
         "user_pref(\"h\", \"http://example.org/*/x\");\nuser_pref(\"q\", 'a\\'/*');\n" + slash(block)},
        {"a statement ended, then comments of each kind", "user_pref(\"a\", 1); /* x; */ // y\n# z",
         mailsetup::LineSyntax::kSlashComments, "user_pref(\"a\", 1); /* x; */ // y\n# z\n" + slash(block)},
    };
    for (const BlockCase& c : cases) {
        EXPECT_EQ(mailsetup::WithBlockLines(c.before, lines, c.syntax), c.after) << c.name;
    }
}

struct KeysCase {
    const char* name;
    std::string before;
    std::optional<std::string> after;
};

TEST(MailSetup, KeysOfASectionOnOddFiles) {
    const Lines values{{"signature-cmd", "orvo95-launcher --print"}};
    const std::vector<KeysCase> cases{
        {"the key there, spaced", "[work]\nfrom = a\nsignature-cmd = old\n\n[home]\nx = y\n",
         "[work]\nfrom = a\nsignature-cmd = orvo95-launcher --print\n\n[home]\nx = y\n"},
        {"the key there, unspaced, in the last section without a line end", "[home]\nx=y\n[work]\nsignature-cmd=old",
         "[home]\nx=y\n[work]\nsignature-cmd=orvo95-launcher --print"},
        {"the key added after the last key, before the blank and the next section",
         "[work]\nfrom = a\n\n# notes\n[home]\n",
         "[work]\nfrom = a\nsignature-cmd = orvo95-launcher --print\n\n# notes\n[home]\n"},
        {"the key added to a last line without its end", "[work]\nfrom=a",
         "[work]\nfrom=a\nsignature-cmd=orvo95-launcher --print\n"},
        {"Windows line ends", "[work]\r\nfrom = a\r\n",
         "[work]\r\nfrom = a\r\nsignature-cmd = orvo95-launcher --print\r\n"},
        {"a commented key is no key", "[work]\n# signature-cmd = x\nfrom = a\n",
         "[work]\n# signature-cmd = x\nfrom = a\nsignature-cmd = orvo95-launcher --print\n"},
        {"the section twice", "[work]\nfrom = a\n[work]\nfrom = b\n", std::nullopt},
        {"the key twice", "[work]\nsignature-cmd = a\nsignature-cmd = b\n", std::nullopt},
        {"no such section", "[home]\nfrom = a\n", std::nullopt},
    };
    for (const KeysCase& c : cases) {
        EXPECT_EQ(mailsetup::WithSectionKeys(c.before, "work", values), c.after) << c.name;
    }
    // aerc's reader ends a key's name at the first "=" or ":": the key's one line is changed, none added.
    const std::vector<KeysCase> aerc{
        {"the key spelt with a colon", "[work]\nfrom = a\nsignature-cmd: cat ~/x\n",
         "[work]\nfrom = a\nsignature-cmd: orvo95-launcher --print\n"},
        {"a colon in a value", "[work]\nsource = maildir://a\n",
         "[work]\nsource = maildir://a\nsignature-cmd = orvo95-launcher --print\n"},
        {"the key twice, spelt both ways", "[work]\nsignature-cmd: a\nsignature-cmd = b\n", std::nullopt},
    };
    for (const KeysCase& c : aerc) {
        EXPECT_EQ(mailsetup::WithSectionKeys(c.before, "work", values, mailcheck::kEqualsOrColon), c.after) << c.name;
    }
}

// A settings file without [Files] is left alone: the converter's update would add the section at its end, where it
// stands in the [Body]'s last entry.
TEST(MailSetup, ANewTargetKeyOnlyInAFilesSection) {
    const mailcheck::ClientChange change{mailcheck::ChangeKind::kSettingsKey, "Orvo.ini", "", {{"Sig9File", "x"}}};
    EXPECT_EQ(mailsetup::Edited("[Header]\r\n-- \r\n;\r\n[Body]\r\n;\r\nA\r\n;\r\n", change), std::nullopt);
    EXPECT_EQ(mailsetup::Edited("[files]\r\nSigFile=a\r\n[Body]\r\n;\r\n", change),
              "[files]\r\nSigFile=a\r\nSig9File=x\r\n[Body]\r\n;\r\n");
}

TEST(MailSetup, ThunderbirdsPreferencesOfTheSetupGoBackToTheirLinesBefore) {
    const std::string userJs = "user_pref(\"x\", 1);\n// " + std::string(mailsetup::kBlockBegin) +
                               "\nuser_pref(\"a\", \"ours\");\nuser_pref(\"b\", true);\nuser_pref(\"c\", true);\n// " +
                               std::string(mailsetup::kBlockEnd) + "\n";
    const std::vector<mailcheck::Preference> ours = mailsetup::BlockPreferences(userJs);
    Lines read;
    for (const mailcheck::Preference& pref : ours) {
        read.emplace_back(pref.name, pref.isString ? "\"" + pref.value + "\"" : pref.value);
    }
    EXPECT_EQ(read, (Lines{{"a", "\"ours\""}, {"b", "true"}, {"c", "true"}}));
    const std::string before = "user_pref(\"a\", \"old\");\r\nuser_pref(\"c\", false);\r\n";
    // a had a line before, b none; c the user changed since; x and the rest are Thunderbird's.
    const std::string now =
        "// Mozilla User Preferences\r\nuser_pref(\"a\", \"ours\");\r\nuser_pref(\"b\", true);\r\n"
        "user_pref(\"c\", false);\r\nuser_pref(\"x\", 1);\r\n";
    EXPECT_EQ(mailsetup::WithPreferencesBack(now, before, ours),
              "// Mozilla User Preferences\r\nuser_pref(\"a\", \"old\");\r\nuser_pref(\"c\", false);\r\n"
              "user_pref(\"x\", 1);\r\n");
}

// A file as a user keeps it: no line end at its end, Windows line ends, a byte beyond ASCII.
const std::string kOddFile = "[work]\r\nfrom = J\xfcrgen\r\nsignature-file = ~/old.sig";

TEST(MailSetup, ChangeMadeThenUndoneByteForByte) {
    TempDir dir;
    dir.Write("accounts.conf", kOddFile);
    // aerc's file holds passwords that only its owner may read, and so does its copy.
    std::filesystem::permissions(dir.Path("accounts.conf"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string record = mailsetup::RecordPath(dir.Path());
    std::vector<mailsetup::RecordEntry> entries;
    std::vector<std::string> said;
    const mailsetup::Say say = [&said](const std::string& line) { said.push_back(line); };
    const mailcheck::ClientChange change{
        mailcheck::ChangeKind::kIniKeys, dir.Path("accounts.conf"), "work", {{"signature-cmd", "x --print"}}};
    ASSERT_TRUE(mailsetup::ApplyChanges("aerc", {change}, record, entries, say));
    EXPECT_EQ(dir.Read("accounts.conf"), kOddFile + "\r\nsignature-cmd = x --print\r\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(dir.Read(entries[0].backup.substr(dir.Path().size() + 1)), kOddFile);
    EXPECT_EQ(std::filesystem::status(entries[0].backup).permissions(),
              std::filesystem::status(dir.Path("accounts.conf")).permissions());
    // A second setup finds it so and keeps the first copy.
    ASSERT_TRUE(mailsetup::ApplyChanges("aerc", {change}, record, entries, say));
    EXPECT_EQ(mailsetup::LoadRecord(record)->size(), 1u);
    ASSERT_TRUE(mailsetup::UndoSetup(record, say));
    EXPECT_EQ(dir.Read("accounts.conf"), kOddFile);
    EXPECT_FALSE(dir.Exists(mailsetup::kRecordName.data()));
    EXPECT_FALSE(dir.Exists(entries[0].backup.substr(dir.Path().size() + 1)));
}

TEST(MailSetup, UndoLeavesAFileChangedSinceAndOneItCannotBeSureOf) {
    TempDir dir;
    dir.Write(".muttrc", "set a=b\n");
    dir.Write("neomuttrc", "set a=\\\n");
    const std::string record = mailsetup::RecordPath(dir.Path());
    std::vector<mailsetup::RecordEntry> entries;
    std::vector<std::string> said;
    const mailsetup::Say say = [&said](const std::string& line) { said.push_back(line); };
    const Lines lines{{"set signature=x", "set signature="}};
    EXPECT_FALSE(mailsetup::ApplyChanges("mutt", {{mailcheck::ChangeKind::kRcLines, dir.Path("neomuttrc"), "", lines}},
                                         record, entries, say));
    EXPECT_EQ(dir.Read("neomuttrc"), "set a=\\\n");
    ASSERT_TRUE(mailsetup::ApplyChanges("mutt", {{mailcheck::ChangeKind::kRcLines, dir.Path(".muttrc"), "", lines}},
                                        record, entries, say));
    const std::string changedSince = dir.Read(".muttrc") + "set c=d\n";
    dir.Write(".muttrc", changedSince);
    EXPECT_FALSE(mailsetup::UndoSetup(record, say));
    EXPECT_EQ(dir.Read(".muttrc"), changedSince);
    EXPECT_EQ(mailsetup::LoadRecord(record)->size(), 1u);
    EXPECT_EQ(said.back().rfind(mailsetup::kChangedSince, 0), 0u) << said.back();
}

// Undo says only what it did: Thunderbird's prefs.js, whose values of the setup can no longer be told once the
// user took the block out of user.js, stays with its copy and its line of the record.
TEST(MailSetup, UndoKeepsPrefsJsWhoseValuesItCannotTell) {
    TempDir dir;
    const std::string userJs = "user_pref(\"x\", 1);\n";
    const std::string prefsBefore = "user_pref(\"mail.identity.id1.sig_file\", \"/old\");\n";
    dir.Write("user.js", userJs);
    dir.Write("prefs.js", prefsBefore);
    const std::string record = mailsetup::RecordPath(dir.Path());
    std::vector<mailsetup::RecordEntry> entries;
    std::vector<std::string> said;
    const mailsetup::Say say = [&said](const std::string& line) { said.push_back(line); };
    const mailcheck::ClientChange change{
        mailcheck::ChangeKind::kPreferences, dir.Path("user.js"), "", {{"mail.identity.id1.sig_file", "\"/new\""}}};
    ASSERT_TRUE(mailsetup::ApplyChanges(std::string(mailcheck::kThunderbird), {change}, record, entries, say));
    // Thunderbird ran and took the value into prefs.js; then the user took the block out by hand.
    const std::string prefsNow = "user_pref(\"mail.identity.id1.sig_file\", \"/new\");\n";
    dir.Write("prefs.js", prefsNow);
    dir.Write("user.js", userJs);
    said.clear();
    EXPECT_FALSE(mailsetup::UndoSetup(record, say));
    EXPECT_EQ(dir.Read("prefs.js"), prefsNow);
    const std::optional<std::vector<mailsetup::RecordEntry>> kept = mailsetup::LoadRecord(record);
    ASSERT_TRUE(kept);
    const auto prefs = std::find_if(kept->begin(), kept->end(),
                                    [&dir](const mailsetup::RecordEntry& e) { return e.file == dir.Path("prefs.js"); });
    ASSERT_NE(prefs, kept->end());
    EXPECT_EQ(dir.Read(prefs->backup.substr(dir.Path().size() + 1)), prefsBefore);
    for (const std::string& line : said) {
        EXPECT_EQ(line.find(mailsetup::kValuesBack), std::string::npos) << line;
    }
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& line) {
        return line.rfind(mailsetup::kBlockGone, 0) == 0;
    })) << testing::PrintToString(said);
}

// The setup's true reasons: a file with other names, a folder where the record goes, a copy that cannot be removed.
TEST(MailSetup, RefusalsSayTheirReason) {
    TempDir dir;
    std::vector<std::string> said;
    const mailsetup::Say say = [&said](const std::string& line) { said.push_back(line); };
    const Lines lines{{"set signature=x", "set signature="}};
    const auto change = [&dir, &lines](const char* name) {
        return mailcheck::ClientChange{mailcheck::ChangeKind::kRcLines, dir.Path(name), "", lines};
    };
    std::vector<mailsetup::RecordEntry> entries;

    dir.Write(".muttrc", "set a=b\n");
    std::filesystem::create_hard_link(dir.Path(".muttrc"), dir.Path("dotfiles-muttrc"));
    EXPECT_FALSE(mailsetup::ApplyChanges("mutt", {change(".muttrc")}, mailsetup::RecordPath(dir.Path()), entries, say));
    EXPECT_EQ(said.back(), std::string(mailsetup::kHardLinked) + dir.Path(".muttrc"));
    EXPECT_EQ(platform::NameCountOf(dir.Path(".muttrc")), 2u);

    std::filesystem::create_directories(dir.Path("in the way/" + std::string(mailsetup::kRecordName)));
    dir.Write("neomuttrc", "set a=b\n");
    EXPECT_FALSE(mailsetup::ApplyChanges("neomutt", {change("neomuttrc")},
                                         mailsetup::RecordPath(dir.Path("in the way")), entries, say));
    EXPECT_EQ(said.back(), std::string(mailsetup::kFolderInTheWay) + mailsetup::RecordPath(dir.Path("in the way")));
    EXPECT_EQ(dir.Read("neomuttrc"), "set a=b\n");

    // An immutable copy (chattr +i): put back, said, and the undo is not complete.
    const std::string record = mailsetup::RecordPath(dir.Path());
    entries.clear();
    ASSERT_TRUE(mailsetup::ApplyChanges("neomutt", {change("neomuttrc")}, record, entries, say));
    const std::string copy = entries.at(0).backup;
    if (std::system(("chattr +i '" + copy + "' 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "no chattr +i here to make a copy that cannot be removed";
    }
    const bool undone = mailsetup::UndoSetup(record, say);
    std::system(("chattr -i '" + copy + "'").c_str());
    EXPECT_FALSE(undone);
    EXPECT_EQ(dir.Read("neomuttrc"), "set a=b\n");
    EXPECT_EQ(said.back().find(mailsetup::kCopyStays), 2u) << said.back();
    EXPECT_NE(said.back().find(copy), std::string::npos) << said.back();
}

struct LeftAloneCase {
    const char* name;
    std::function<void(TempDir&)> make;  // the home as the check found it
    bool refused;
};

// What the setup would refuse is known before the step, in the words the step says it with, and nothing is written
// to learn it; what it would not refuse, the step makes.
TEST(MailSetup, WhatTheSetupLeavesAloneIsKnownBeforeTheStep) {
    const std::vector<LeftAloneCase> cases{
        {"a plain file", [](TempDir& dir) { dir.Write(".muttrc", "set a=b\n"); }, false},
        {"no file yet", [](TempDir&) {}, false},
        {"a file with other names",
         [](TempDir& dir) {
             dir.Write(".muttrc", "set a=b\n");
             std::filesystem::create_hard_link(dir.Path(".muttrc"), dir.Path("dotfiles-muttrc"));
         },
         true},
        {"a last line that goes on in the next", [](TempDir& dir) { dir.Write(".muttrc", "set a=\\\n"); }, true},
        {"a folder in its place", [](TempDir& dir) { std::filesystem::create_directories(dir.Path(".muttrc")); }, true},
    };
    for (const LeftAloneCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir);
        const mailcheck::ClientChange change{
            mailcheck::ChangeKind::kRcLines, dir.Path(".muttrc"), "", {{"set signature=x", "set signature="}}};
        const std::string leftAlone = mailsetup::LeftAlone({change});
        EXPECT_EQ(std::filesystem::exists(mailsetup::RecordPath(dir.Path())), false);
        std::vector<mailsetup::RecordEntry> entries;
        std::vector<std::string> said;
        const bool made = mailsetup::ApplyChanges("mutt", {change}, mailsetup::RecordPath(dir.Path()), entries,
                                                  [&said](const std::string& line) { said.push_back(line); });
        EXPECT_EQ(made, !c.refused);
        EXPECT_EQ(leftAlone.empty(), !c.refused) << leftAlone;
        if (c.refused) {
            EXPECT_EQ(leftAlone, said.back());
        }
    }
}

// A rotator's Undo of one client: its files back, the other clients' changes and their lines in the record kept.
TEST(MailSetup, UndoOfOneClientKeepsTheOthers) {
    TempDir dir;
    dir.Write(".muttrc", "set a=b\n");
    dir.Write("accounts.conf", kOddFile);
    const std::string record = mailsetup::RecordPath(dir.Path());
    std::vector<mailsetup::RecordEntry> entries;
    std::vector<std::string> said;
    const mailsetup::Say say = [&said](const std::string& line) { said.push_back(line); };
    ASSERT_TRUE(mailsetup::ApplyChanges(
        "mutt", {{mailcheck::ChangeKind::kRcLines, dir.Path(".muttrc"), "", {{"set signature=x", "set signature="}}}},
        record, entries, say));
    ASSERT_TRUE(mailsetup::ApplyChanges(
        "aerc", {{mailcheck::ChangeKind::kIniKeys, dir.Path("accounts.conf"), "work", {{"signature-cmd", "x"}}}},
        record, entries, say));
    const std::string muttrc = dir.Read(".muttrc");
    ASSERT_NE(muttrc, "set a=b\n");
    said.clear();
    ASSERT_TRUE(mailsetup::UndoSetup(record, say, "aerc"));
    EXPECT_EQ(dir.Read("accounts.conf"), kOddFile);
    EXPECT_EQ(dir.Read(".muttrc"), muttrc);
    EXPECT_EQ(said, std::vector<std::string>{std::string(mailsetup::kRestored) + dir.Path("accounts.conf")});
    const std::optional<std::vector<mailsetup::RecordEntry>> kept = mailsetup::LoadRecord(record);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 1u);
    EXPECT_EQ((*kept)[0].file, dir.Path(".muttrc"));
    // A client the record does not hold: nothing to put back, nothing changed.
    ASSERT_TRUE(mailsetup::UndoSetup(record, say, "Thunderbird"));
    EXPECT_EQ(mailsetup::LoadRecord(record)->size(), 1u);
    ASSERT_TRUE(mailsetup::UndoSetup(record, say));
    EXPECT_EQ(dir.Read(".muttrc"), "set a=b\n");
    EXPECT_FALSE(dir.Exists(mailsetup::kRecordName.data()));
}

TEST(MailSetup, TheLauncherBesideARotator) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/usr/bin/orvo95-rotator", "/usr/bin/orvo95-launcher"},
        {"/home/ann/src/orvo/out/linux/rotator", "/home/ann/src/orvo/out/linux/launcher"},
        {"C:\\Program Files\\Orvo95\\rotator.exe", "C:\\Program Files\\Orvo95\\launcher.exe"},
        // Only the program's own name counts, not a folder's.
        {"/opt/rotator/bin/rotator", "/opt/rotator/bin/launcher"},
        {"/opt/rotator/bin/tray", ""},
    };
    for (const auto& [rotator, launcher] : cases) {
        EXPECT_EQ(mailsetup::LauncherBeside(rotator), launcher) << rotator;
    }
}

#ifndef _WIN32
// Evolution's files as the setup makes them, and one in the way: a file of its own where the signature's link goes
// leaves the identity naming the signature it had, and the undoing takes away what was made before it.
// An identity as Evolution keeps it, and the setup's change of it to a script of the settings folder.
struct EvolutionIdentity {
    TempDir dir;
    const std::string identity =
        "[Data Source]\nDisplayName=ann\n\n[Mail Identity]\nAddress=ann@example.org\n"
        "SignatureUid=none\n";
    const std::string script = dir.Path("signature.sh");
    const std::string uid = "orvo95-" + mailsetup::Md5Hex(script);
    const mailcheck::ClientChange change{mailcheck::ChangeKind::kEvolutionScript,
                                         script,
                                         dir.Path("evolution/sources/ann.source"),
                                         {{"", "#!/bin/sh\nexec x --print\n"}}};
    const std::string record = mailsetup::RecordPath(dir.Path());
    std::vector<mailsetup::RecordEntry> entries;
    std::vector<std::string> said;
    const mailsetup::Say say = [this](const std::string& line) { said.push_back(line); };

    EvolutionIdentity() {
        std::filesystem::create_directories(dir.Path("evolution/sources"));
        std::filesystem::create_directories(dir.Path("evolution/signatures"));
        dir.Write("evolution/sources/ann.source", identity);
    }
};

TEST(MailSetup, EvolutionsScriptSignatureWholeOrNotNamed) {
    EvolutionIdentity evolution;
    TempDir& dir = evolution.dir;
    const std::string& identity = evolution.identity;
    const std::string& script = evolution.script;
    const std::string& uid = evolution.uid;
    const mailcheck::ClientChange& change = evolution.change;
    const std::string& record = evolution.record;
    std::vector<mailsetup::RecordEntry>& entries = evolution.entries;
    std::vector<std::string>& said = evolution.said;
    const mailsetup::Say& say = evolution.say;

    dir.Write("evolution/signatures/" + uid, "not ours\n");
    EXPECT_FALSE(mailsetup::ApplyChanges("Evolution", {change}, record, entries, say));
    EXPECT_EQ(dir.Read("evolution/sources/ann.source"), identity);
    EXPECT_EQ(said.back(), std::string(mailsetup::kNotSure) + dir.Path("evolution/signatures/" + uid));
    ASSERT_TRUE(mailsetup::UndoSetup(record, say));
    EXPECT_FALSE(dir.Exists("signature.sh"));
    EXPECT_FALSE(dir.Exists("evolution/sources/" + uid + ".source"));

    std::filesystem::remove(dir.Path("evolution/signatures/" + uid));
    entries.clear();
    ASSERT_TRUE(mailsetup::ApplyChanges("Evolution", {change, change}, record, entries, say));
    EXPECT_EQ(std::filesystem::read_symlink(dir.Path("evolution/signatures/" + uid)).string(), script);
    EXPECT_NE(std::filesystem::status(script).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
    EXPECT_NE(dir.Read("evolution/sources/ann.source").find("SignatureUid=" + uid + "\n"), std::string::npos);
    EXPECT_NE(dir.Read("evolution/sources/" + uid + ".source").find("[Mail Signature]\n"), std::string::npos);
    EXPECT_TRUE(mailsetup::AlreadySo({change}));
    ASSERT_TRUE(mailsetup::UndoSetup(record, say));
    EXPECT_EQ(dir.Read("evolution/sources/ann.source"), identity);
    EXPECT_FALSE(std::filesystem::is_symlink(dir.Path("evolution/signatures/" + uid)));
    EXPECT_FALSE(dir.Exists("signature.sh"));
}

// The user edits the identity in Evolution after the setup, and Evolution's registry writes its source again, still
// naming the setup's signature: the undo leaves the signature, its link and the script with it, and says so.
TEST(MailSetup, EvolutionUndoKeepsWhatAnIdentityLeftAsItIsNames) {
    EvolutionIdentity evolution;
    TempDir& dir = evolution.dir;
    const std::string& record = evolution.record;
    ASSERT_TRUE(mailsetup::ApplyChanges("Evolution", {evolution.change}, record, evolution.entries, evolution.say));
    const std::string asSetUp = dir.Read("evolution/sources/ann.source");
    const std::string renamed =
        "[Data Source]\nDisplayName=Ann renamed\n\n[Mail Identity]\nSignatureUid=" + evolution.uid + "\n";
    dir.Write("evolution/sources/ann.source", renamed);
    const std::size_t recorded = mailsetup::LoadRecord(record)->size();

    EXPECT_FALSE(mailsetup::UndoSetup(record, evolution.say));
    EXPECT_EQ(dir.Read("evolution/sources/ann.source"), renamed);
    EXPECT_TRUE(dir.Exists("evolution/sources/" + evolution.uid + ".source"));
    EXPECT_EQ(std::filesystem::read_symlink(dir.Path("evolution/signatures/" + evolution.uid)).string(),
              evolution.script);
    EXPECT_TRUE(dir.Exists("signature.sh"));
    EXPECT_EQ(mailsetup::LoadRecord(record)->size(), recorded);
    EXPECT_TRUE(std::any_of(evolution.said.begin(), evolution.said.end(),
                            [](const std::string& line) { return line.rfind(mailsetup::kKeptTogether, 0) == 0; }));

    dir.Write("evolution/sources/ann.source", asSetUp);
    ASSERT_TRUE(mailsetup::UndoSetup(record, evolution.say));
    EXPECT_FALSE(dir.Exists("evolution/sources/" + evolution.uid + ".source"));
    EXPECT_FALSE(dir.Exists("signature.sh"));
}
#endif

// RFC 1321's own cases, and lengths about the padding's edges (55, 56, 64 bytes), as md5sum gives them.
TEST(MailSetup, Md5AsClawsMailNamesItsSocket) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {"/tmp/setup2-claws/home/.claws-mail", "6d3fbb88e6a14fd769888fcc00e7e0e8"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(mailsetup::Md5Hex(text), digest) << text.size() << " bytes";
    }
}

// The dated copy of an account's values keeps every type and byte, and the absence of a value; a file it did not
// write is not taken for one (Wine's reg import reading the same copies is OutlookSetup_test's).
TEST(MailSetup, RegistryCopyKeepsEveryTypeAndByte) {
    using platform::RawRegistryValue;
    const std::vector<mailsetup::KeptValue> values{
        {"New Signature", RawRegistryValue{platform::kRegistryBinary, std::string("O\0l\0d\0\0\0", 8)}},
        {"Reply-Forward Signature", std::nullopt},
        {"Text", RawRegistryValue{platform::kRegistryText, std::string("\xFF\0\0\0", 4)}},
        {"a \"quoted\" \\ name", RawRegistryValue{4, std::string("\x01\0\0\0", 4)}},
        {"empty", RawRegistryValue{0x20000, ""}},
    };
    const std::string key = "HKEY_CURRENT_USER\\Software\\Profiles\\\xC5\x81\\00000002";
    const std::string file = mailsetup::RegistryFileText(key, values);
    EXPECT_EQ(file.substr(0, 4), std::string("\xFF\xFEW\0", 4));
    EXPECT_EQ(mailsetup::ReadRegistryFileText(file), values);
    const auto utf16 = [](const std::string& text) {
        std::string wide = "\xFF\xFE";
        for (const char c : text) {
            wide += c;
            wide += '\0';
        }
        return wide;
    };
    const std::string start = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n";
    for (const std::string& wrong :
         {std::string("Windows Registry Editor Version 5.00\r\n"), start, start + "\"a\"=hex:4f,0\r\n",
          start + "\"a\"=hex(x):00\r\n", start + "\"a\"=\"text\"\r\n", start + "\"a=-\r\n"}) {
        EXPECT_EQ(mailsetup::ReadRegistryFileText(wrong), std::nullopt) << wrong;
        if (wrong != start) {
            EXPECT_EQ(mailsetup::ReadRegistryFileText(utf16(wrong)), std::nullopt) << wrong;
        }
    }
    EXPECT_EQ(mailsetup::ReadRegistryFileText(utf16(start)), std::vector<mailsetup::KeptValue>{});
}

}  // namespace
