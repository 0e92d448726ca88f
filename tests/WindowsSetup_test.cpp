// The Windows launcher's --setup --yes and --undo-setup end to end under Wine. Outlook, from keys laid out as Outlook
// makes them: each account pointed at this folder's outlook: target, read back with Wine's own reg export, and every
// value put back byte for byte; nothing changed while Outlook runs. Thunderbird, a profile under %APPDATA% as its
// Windows build lays it out: its user.js made and taken away again; nothing changed while it holds the profile.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "mailsetup/SetupTexts.h"
#include "support/OtherPrograms.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/win32/OutlookProfile.h"
#include "support/win32/ProcessStart.h"
#include "support/win32/ThunderbirdProfile.h"
#include "support/win32/UserRegistry.h"

namespace {

using testing_support::RunProgram;
using testing_support::TempDir;

using testing_support::kOrvoBinary;
const std::string& kAccounts = testing_support::kOutlookAccounts;

// A settings folder of the test's own, which is also the launcher's %APPDATA%.
class WindowsSetup : public testing::Test {
protected:
    WindowsSetup() {
        dir.Write("Orvo.ini", "[Files]\r\nSigFile=" + dir.Path("signature.txt") +
                                  "\r\n[Header]\r\n-- \r\nAnn\r\n;\r\n[Body]\r\n;\r\nFirst\r\n;\r\nSecond\r\n;\r\n");
        // Started from a shortcut, the launcher has no terminal to say its lines on and shows them in one box;
        // under Wine the test's own standard input is a character device, which the launcher takes for one.
        dir.Write("input", "");
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        input_ = CreateFileW(std::filesystem::path(dir.Path("input")).wstring().c_str(), GENERIC_READ, FILE_SHARE_READ,
                             &inherited, OPEN_EXISTING, 0, nullptr);
        ownInput_ = GetStdHandle(STD_INPUT_HANDLE);
        SetStdHandle(STD_INPUT_HANDLE, input_);
    }
    ~WindowsSetup() override {
        SetStdHandle(STD_INPUT_HANDLE, ownInput_);
        CloseHandle(input_);
    }

    testing_support::ProgramResult Launcher(const std::vector<std::string>& arguments) const {
        return RunProgram(ORVO_LAUNCHER, dir.Path(), {{"APPDATA", dir.Path()}}, arguments);
    }

    static std::string Said(const testing_support::ProgramResult& result) {
        std::string said;
        for (const testing_support::Box& box : result.boxes) {
            said += box.text + "\r";
        }
        return said;
    }

    // No dated copy of the setup's is left in folder.
    void NoCopyIn(const std::string& folder) const {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().filename().string().find(".orvo95-"), std::string::npos) << entry.path();
        }
    }

    TempDir dir;

private:
    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE ownInput_ = nullptr;
};

class OutlookSetup : public WindowsSetup {
protected:
    testing_support::OutlookAccounts accounts_{dir};

    static DWORD Reg(const std::string& arguments) { return testing_support::RunReg(arguments); }
    std::string Exported() const { return testing_support::ExportedOffice(dir); }
    static std::string ExportedValue(const std::string& exported, const std::string& account, const std::string& name) {
        return testing_support::ExportedValue(exported, account, name);
    }
    static std::string Wide(const std::string& text) { return testing_support::Utf16Bytes(text); }
};

// The settings file with the new target, put in [Files] after its last key.
std::string WithTarget(std::string settings) {
    return settings.insert(settings.find("[Header]"), "Sig3File=outlook:Orvo\r\n");
}

TEST_F(OutlookSetup, EveryAccountTakesTheNewTargetAndUndoPutsEveryValueBack) {
    const std::string before = Exported();
    const std::string settingsBefore = dir.Read("Orvo.ini");

    const testing_support::ProgramResult setup = Launcher({"--setup"});
    EXPECT_NE(Said(setup).find(std::string(mailsetup::kNoTerminal)), std::string::npos) << Said(setup);
    EXPECT_EQ(Exported(), before);

    const testing_support::ProgramResult made = Launcher({"--setup", "--yes"});
    const std::string said = Said(made);
    EXPECT_NE(said.find("changed: " + kAccounts + "00000002 (as it was: " + dir.Path("Outlook.reg.orvo95-")),
              std::string::npos)
        << said;
    EXPECT_EQ(dir.Read("Orvo.ini"), WithTarget(settingsBefore));
    const std::string after = Exported();
    EXPECT_EQ(ExportedValue(after, "00000002", "New Signature"), Wide(kOrvoBinary));
    EXPECT_EQ(ExportedValue(after, "00000002", "Reply-Forward Signature"), Wide(kOrvoBinary));
    EXPECT_EQ(ExportedValue(after, "00000003", "New Signature"), Wide("\"Orvo\""));
    EXPECT_EQ(ExportedValue(after, "00000003", "Reply-Forward Signature"), Wide(kOrvoBinary));
    EXPECT_EQ(ExportedValue(after, "00000003", "Account Name"), ExportedValue(before, "00000003", "Account Name"));

    const testing_support::ProgramResult again = Launcher({"--setup", "--yes"});
    EXPECT_NE(Said(again).find(std::string(mailsetup::kNothingToChange)), std::string::npos) << Said(again);
    EXPECT_EQ(Exported(), after);
    EXPECT_EQ(dir.Read("Orvo.ini"), WithTarget(settingsBefore));

    const testing_support::ProgramResult undone = Launcher({"--undo-setup"});
    EXPECT_EQ(undone.exitCode, 0) << Said(undone);
    EXPECT_EQ(Exported(), before);
    EXPECT_EQ(dir.Read("Orvo.ini"), settingsBefore);
    NoCopyIn(dir.Path());
    EXPECT_FALSE(dir.Exists(std::string(mailsetup::kRecordName)));
}

// The dated copy is a file regedit takes in: Wine's own reg import of it puts the values back as they were.
TEST_F(OutlookSetup, TheDatedCopyImportsAsTheValuesWere) {
    const std::string before = Exported();
    Launcher({"--setup", "--yes"});
    ASSERT_NE(Exported(), before);
    std::string copy;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().filename().string().starts_with("Outlook.reg.orvo95-")) {
            EXPECT_EQ(Reg("import \"" + entry.path().string() + "\""), 0u) << entry.path();
        }
    }
    EXPECT_EQ(Exported(), before);
    // Put back by hand, the values are no longer the setup's: its undo leaves them and says so.
    const testing_support::ProgramResult undone = Launcher({"--undo-setup"});
    EXPECT_NE(Said(undone).find(std::string(mailsetup::kChangedSince) + kAccounts), std::string::npos) << Said(undone);
    EXPECT_EQ(Exported(), before);
}

// While a program named OUTLOOK.EXE runs, the setup changes nothing of Outlook's and says to close it.
TEST_F(OutlookSetup, NothingChangesWhileOutlookRuns) {
    const std::string outlook = dir.Path("Office\\OUTLOOK.EXE");
    std::filesystem::create_directories(dir.Path("Office"));
    std::filesystem::copy_file(testing_support::ProgramPath(ORVO_IDLE_PROGRAM), outlook);
    testing_support::ChildProcess running(outlook, "");
    const std::string before = Exported();
    const std::string settingsBefore = dir.Read("Orvo.ini");
    const testing_support::ProgramResult refused = Launcher({"--setup", "--yes"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(Said(refused).find(std::string(mailsetup::kOutlookRuns) + kAccounts + "00000002"), std::string::npos)
        << Said(refused);
    EXPECT_EQ(Exported(), before);
    EXPECT_EQ(dir.Read("Orvo.ini"), settingsBefore);
    running.Kill(0);
    const testing_support::ProgramResult made = Launcher({"--setup", "--yes"});
    EXPECT_NE(Exported(), before) << Said(made);
}

class ThunderbirdSetup : public WindowsSetup {
protected:
    ThunderbirdSetup() { testing_support::WriteThunderbirdProfile(dir); }
    const std::string kPrefs = testing_support::kThunderbirdPrefs;
    const std::string kUserJs = testing_support::kThunderbirdUserJs;
};

TEST_F(ThunderbirdSetup, TheProfilesUserJsMadeAndTakenAwayAgain) {
    const std::string prefs = dir.Read(kPrefs);
    const testing_support::ProgramResult made = Launcher({"--setup", "--yes"});
    const std::string said = Said(made);
    // The profile's folder as profiles.ini spells it, its forward slash kept.
    EXPECT_NE(
        said.find("changed: " + dir.Path("Thunderbird\\Profiles") + "/ann.default\\user.js" + " (not there before)"),
        std::string::npos)
        << said;
    ASSERT_TRUE(dir.Exists(kUserJs)) << said;
    // The file's path as a JavaScript string, its backslashes doubled.
    std::string escaped;
    for (const char c : dir.Path("signature.txt")) {
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    const std::string userJs = dir.Read(kUserJs);
    EXPECT_NE(userJs.find("user_pref(\"mail.identity.id1.sig_file\", \"" + escaped + "\");\n"), std::string::npos)
        << userJs;
    EXPECT_NE(userJs.find("user_pref(\"mail.identity.id1.attach_signature\", true);\n"), std::string::npos) << userJs;
    EXPECT_EQ(dir.Read(kPrefs), prefs);

    EXPECT_NE(Said(Launcher({"--setup", "--yes"})).find(std::string(mailsetup::kNothingToChange)), std::string::npos);
    EXPECT_EQ(dir.Read(kUserJs), userJs);

    const testing_support::ProgramResult undone = Launcher({"--undo-setup"});
    EXPECT_EQ(undone.exitCode, 0) << Said(undone);
    EXPECT_FALSE(dir.Exists(kUserJs));
    EXPECT_EQ(dir.Read(kPrefs), prefs);
    NoCopyIn(dir.Path("Thunderbird\\Profiles\\ann.default"));
    EXPECT_FALSE(dir.Exists(std::string(mailsetup::kRecordName)));
}

// Thunderbird for Windows holds its profile's parent.lock shut while it runs: nothing of the profile is changed.
TEST_F(ThunderbirdSetup, NothingChangesWhileThunderbirdHoldsTheProfile) {
    const std::string prefs = dir.Read(kPrefs);
    {
        const testing_support::HeldFile lock(dir.Path("Thunderbird\\Profiles\\ann.default\\parent.lock"));
        ASSERT_TRUE(lock.IsHeld());
        const testing_support::ProgramResult refused = Launcher({"--setup", "--yes"});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(Said(refused).find(std::string(mailsetup::kThunderbirdRuns)), std::string::npos) << Said(refused);
        EXPECT_FALSE(dir.Exists(kUserJs));
        EXPECT_EQ(dir.Read(kPrefs), prefs);
    }
    Launcher({"--setup", "--yes"});
    EXPECT_TRUE(dir.Exists(kUserJs));
}

}  // namespace
