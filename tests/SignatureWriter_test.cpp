// The signature writer over real files: which entry lands where, in which order, and what a failure shows.
#include "engine/writing/SignatureWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/model/Messages.h"
#ifdef _WIN32
#include <windows.h>
// After windows.h, whose types these use.
#include <aclapi.h>
#include <sddl.h>
#endif

#include "engine/writing/Warning.h"
#include "orvo/Version.h"
#include "platform/System.h"
#include "support/Links.h"
#include "support/TempDir.h"
#include "support/WrittenLines.h"

namespace {

using engine::TSettings;

// The mark a signature file keeps when it is replaced, besides read-only, which a target never has.
#ifdef _WIN32
constexpr DWORD kMarks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
#endif

using testing_support::TempDir;
using testing_support::Written;

const std::string kHeader = "[Header]\r\nHeader one\r\nHeader two\r\n;\r\n";
const std::string kFiveEntries =
    "[Body]\r\n;\r\nEntry 1\r\n;\r\nEntry 2\r\n;\r\nEntry 3\r\n;\r\nEntry 4\r\n;\r\nEntry 5\r\n;\r\n";
const std::string kHeaderText = Written("Header one\r\nHeader two\r\n");

// A seed for which the first draw in [0, range) is k - 1.
std::uint32_t SeedFor(std::uint32_t range, std::uint32_t k) {
    for (std::uint32_t seed = 0;; ++seed) {
        engine::Random random;
        random.Reseed(seed);
        if (random.Draw(range) == k - 1) return seed;
    }
}

class SignatureWriterTest : public testing::Test {
protected:
    SignatureWriterTest() : inDir_(dir_.Path()) { settings_.SigFile = "sig.txt"; }

    void Rotate(const std::string& settingsFile, std::uint32_t seed = 0) {
        dir_.Write("Orvo.ini", settingsFile);
        RotateAgain(seed);
    }

    void RotateAgain(std::uint32_t seed) {
        engine::SignatureWriter writer(
            settings_, dir_.Path("Orvo.ini"),
            {[seed] { return seed; }, [this](const std::string& message) { warnings_.push_back(message); },
             [this] { ++endRequests_; }});
        writer.WriteNewSignatures();
    }

    // The entries that the primary target receives over many clock values.
    std::set<std::string> EntriesSeen(const std::string& settingsFile) {
        dir_.Write("Orvo.ini", settingsFile);
        std::set<std::string> seen;
        for (std::uint32_t seed = 0; seed < 86400000; seed += 1234567) {
            RotateAgain(seed);
            seen.insert(dir_.Read("sig.txt"));
        }
        return seen;
    }

    void ExpectOneWarning(const std::string& message) {
        EXPECT_EQ(warnings_, std::vector<std::string>{message});
        EXPECT_EQ(endRequests_, 1);
    }

    TempDir dir_;
    testing_support::ScopedWorkingDirectory inDir_;
    TSettings settings_;
    std::vector<std::string> warnings_;
    int endRequests_ = 0;
};

TEST_F(SignatureWriterTest, WritesHeaderThenTheDrawnEntry) {
    settings_.Sigs = 5;
    Rotate("[Files]\r\nSigs=5\r\n" + kHeader + "\r\n" + kFiveEntries, SeedFor(5, 3));
    EXPECT_EQ(dir_.Read("sig.txt"), kHeaderText + Written("Entry 3\r\n"));
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(endRequests_, 0);
}

TEST_F(SignatureWriterTest, SigsZeroAndOneAlwaysGiveEntryOne) {
    for (int sigs : {0, 1}) {
        settings_.Sigs = sigs;
        EXPECT_EQ(EntriesSeen(kHeader + kFiveEntries), std::set<std::string>{kHeaderText + Written("Entry 1\r\n")});
    }
}

TEST_F(SignatureWriterTest, DrawsOnlyAmongTheFirstSigsEntries) {
    settings_.Sigs = 3;
    EXPECT_EQ(EntriesSeen(kHeader + kFiveEntries),
              (std::set<std::string>{kHeaderText + Written("Entry 1\r\n"), kHeaderText + Written("Entry 2\r\n"),
                                     kHeaderText + Written("Entry 3\r\n")}));
}

TEST_F(SignatureWriterTest, ADrawBeyondTheLastEntryGivesHeaderAlone) {
    settings_.Sigs = 5;
    Rotate(kHeader + "[Body]\r\n;\r\nEntry 1\r\n;\r\nEntry 2\r\n;\r\nEntry 3\r\n;\r\n", SeedFor(5, 4));
    EXPECT_EQ(dir_.Read("sig.txt"), kHeaderText);
}

TEST_F(SignatureWriterTest, NegativeSigsDrawsAmongEveryEntryOfTheFile) {
    settings_.Sigs = -1;
    std::set<std::string> seen = EntriesSeen(kHeader + kFiveEntries);
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_FALSE(seen.count(kHeaderText));
    // A last entry without its closing comment line counts too.
    EXPECT_EQ(EntriesSeen(kHeader + "[Body]\r\n;\r\nEntry 1\r\n;\r\nEntry 2\r\n").size(), 2u);
}

TEST_F(SignatureWriterTest, RevWritesTheEntryFirstAndKeepsTheTemporaryFile) {
    settings_.Sigs = 5;
    settings_.Rev = true;
    Rotate(kHeader + kFiveEntries, SeedFor(5, 2));
    EXPECT_EQ(dir_.Read("sig.txt"), Written("Entry 2\r\n") + kHeaderText);
    EXPECT_EQ(dir_.Read("Orvo.tmp"), kHeaderText);
}

struct LayoutCase {
    const char* name;
    std::string settingsFile;
    std::string signature;  // entry 1 drawn
};

class Layouts : public SignatureWriterTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, GiveTheSignatureTheLineRulesSay) {
    settings_.Sigs = 1;
    Rotate(GetParam().settingsFile);
    EXPECT_EQ(dir_.Read("sig.txt"), Written(GetParam().signature));
}

INSTANTIATE_TEST_SUITE_P(
    Files, Layouts,
    testing::Values(
        LayoutCase{
            "LongLinesCutTo81",
            "[Header]\r\n" + std::string(100, 'h') + "\r\n;\r\n[Body]\r\n;\r\n" + std::string(90, 'e') + "\r\n;\r\n",
            std::string(81, 'h') + "\r\n" + std::string(81, 'e') + "\r\n"},
        // The 81st byte starts a two-byte character: the line keeps the 80 before it.
        LayoutCase{"CutNeverSplitsAUtf8Character",
                   "[Header]\r\n" + std::string(79, 'h') + "\xE2\x82\xAC!\r\n;\r\n[Body]\r\n;\r\n" +
                       std::string(80, 'e') + "\xC3\xBCx\r\n;\r\n",
                   std::string(79, 'h') + "\r\n" + std::string(80, 'e') + "\r\n"},
        LayoutCase{"WholeUtf8CharacterAtTheCutStays", "[Body]\r\n;\r\n" + std::string(79, 'e') + "\xC3\xBCx\r\n;\r\n",
                   std::string(79, 'e') + "\xC3\xBC\r\n"},
        // An 8-bit letter at the cut is a character of its own, whatever UTF-8 would make of its byte.
        LayoutCase{"EightBitLetterAtTheCutStays", "[Body]\r\n;\r\n" + std::string(80, 'e') + "\xE9x\r\n;\r\n",
                   std::string(80, 'e') + "\xE9\r\n"},
        LayoutCase{"EightBitLineCutTo81AsBefore", "[Body]\r\n;\r\n\xE9" + std::string(79, 'e') + "\xE9x\r\n;\r\n",
                   "\xE9" + std::string(79, 'e') + "\xE9\r\n"},
        LayoutCase{"CommentLineEndsAnEntry", "[Body]\r\n;\r\nA\r\n\r\nB\r\n;inside\r\nC\r\n;\r\n", "A\r\n\r\nB\r\n"},
        LayoutCase{"NoHeaderSection", "[Files]\r\nSigs=1\r\n[Body]\r\n;\r\nOnly\r\n;\r\n", "Only\r\n"},
        LayoutCase{"TwoHeadersInFileOrder",
                   "[Header]\r\nfirst\r\n;\r\nskipped\r\n[Header] again\r\nsecond\r\n;\r\n"
                   "[Body]\r\n;\r\nE\r\n;\r\n",
                   "first\r\nsecond\r\nE\r\n"},
        LayoutCase{"HeaderWithoutItsEndRunsOverBody", "[Header]\r\nh\r\n[Body]\r\n;\r\nE\r\n;\r\n", "h\r\n[Body]\r\n"},
        LayoutCase{"SectionLinesNeedExactStart", "[header]\r\nx\r\n;\r\n [Body]\r\n[Body]\r\n;\r\nE\r\n;\r\n", "E\r\n"},
        LayoutCase{"HeaderLineInsideAnEntryIsText", "[Body]\r\n;\r\n[Header]\r\n;\r\n", "[Header]\r\n"},
        LayoutCase{"NoBodyGivesHeaderAlone", "[Header]\r\nh\r\n;\r\n", "h\r\n"},
        LayoutCase{"CarriageReturnsAlone", "[Header]\rh\r;\r[Body]\r;\rE\r;\r", "h\r\nE\r\n"},
        LayoutCase{"CtrlZEndsTheFile", "[Header]\r\nh\r\n;\r\n[Body]\r\n;\r\nE\r\n\x1aLater\r\n;\r\n", "h\r\nE\r\n"},
        LayoutCase{"LastEntryWithoutClosingComment", "[Body]\r\n;\r\nE\r\nF", "E\r\nF\r\n"}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(SignatureWriterTest, ALinuxEditorsFileReadsAsTheWindowsOneWhereLineFeedsEndLines) {
    settings_.Sigs = 2;
    const std::string windowsFile = kHeader + kFiveEntries;
    std::string linuxFile = windowsFile;
    for (std::size_t at; (at = linuxFile.find("\r\n")) != std::string::npos;) linuxFile.erase(at, 1);
    Rotate(windowsFile, SeedFor(2, 2));
    const std::string fromWindowsFile = dir_.Read("sig.txt");
    Rotate(linuxFile, SeedFor(2, 2));
    if (platform::TextLineRules().lineFeedEndsLine) {
        EXPECT_EQ(dir_.Read("sig.txt"), fromWindowsFile);
    } else {
        // By Windows' rules the whole file is one line, which holds no section.
        EXPECT_EQ(dir_.Read("sig.txt"), "");
    }
    EXPECT_EQ(fromWindowsFile, kHeaderText + Written("Entry 2\r\n"));
}

TEST_F(SignatureWriterTest, BothTargetsOfOneClockValueGetTheSameEntry) {
    settings_.Sigs = 5;
    settings_.Sig2File = "sig2.txt";
    Rotate(kHeader + kFiveEntries, SeedFor(5, 4));
    EXPECT_EQ(dir_.Read("sig.txt"), kHeaderText + Written("Entry 4\r\n"));
    EXPECT_EQ(dir_.Read("sig2.txt"), kHeaderText + Written("Entry 4\r\n"));
}

TEST_F(SignatureWriterTest, EmptyNamesSkipTheirPass) {
    settings_.Sigs = 1;
    settings_.SigFile = "";
    settings_.Sig2File = "sig2.txt";
    Rotate(kHeader + kFiveEntries);
    EXPECT_FALSE(dir_.Exists("sig.txt"));
    EXPECT_EQ(dir_.Read("sig2.txt"), kHeaderText + Written("Entry 1\r\n"));
}

TEST_F(SignatureWriterTest, MissingSettingsFileLeavesTheTargetsAlone) {
    settings_.Sig2File = "sig2.txt";
    dir_.Write("sig.txt", "old\r\n");
    RotateAgain(0);
    ExpectOneWarning("Orvo.ini was not found!\rSee Orvo Help!");
    EXPECT_EQ(dir_.Read("sig.txt"), "old\r\n");
    EXPECT_FALSE(dir_.Exists("sig2.txt"));
}

TEST_F(SignatureWriterTest, ASettingsFileInUtf16IsReportedAndLeavesTheTargetsAlone) {
    dir_.Write("sig.txt", "older");
    settings_.Sig2File = "sig2.txt";
    for (const std::string mark : {"\xFF\xFE", "\xFE\xFF"}) {
        warnings_.clear();
        endRequests_ = 0;
        Rotate(mark + std::string("[\0H\0e\0a\0d\0e\0r\0]\0\r\0\n\0", 20));
        ExpectOneWarning(std::string(engine::kSettingsUtf16));
        EXPECT_EQ(dir_.Read("sig.txt"), "older");
        EXPECT_FALSE(dir_.Exists("sig2.txt"));
    }
}

TEST_F(SignatureWriterTest, AlternatePassReportsTheSettingsFileThroughItsTargetCheckAndKeepsTheTarget) {
    settings_.SigFile = "";
    settings_.Sig2File = "sig2.txt";
    dir_.Write("sig2.txt", "old\r\n");
    RotateAgain(0);
    ExpectOneWarning(engine::IoErrorMessage(2));
    EXPECT_EQ(dir_.Read("sig2.txt"), "old\r\n");
}

TEST_F(SignatureWriterTest, FailedAlternatePassKeepsThePrimarySignature) {
    settings_.Sigs = 1;
    settings_.Sig2File = dir_.Path("missing") + "/sig2.txt";
    Rotate(kHeader + kFiveEntries);
    ExpectOneWarning("Could not write signature file!\rSee Orvo Help!");
    EXPECT_EQ(dir_.Read("sig.txt"), kHeaderText + Written("Entry 1\r\n"));
}

struct TargetFailure {
    const char* name;
    std::string target;  // inside the test folder; "folder" is a folder there
    std::string message;
};

class TargetFailures : public SignatureWriterTest, public testing::WithParamInterface<TargetFailure> {};

TEST_P(TargetFailures, ShowTheirMessageOnceAndEnd) {
    std::filesystem::create_directory(dir_.Path("folder"));
    for (bool rev : {false, true}) {
        warnings_.clear();
        endRequests_ = 0;
        settings_.Rev = rev;
        settings_.SigFile = dir_.Path(GetParam().target);
        settings_.Sig2File = "sig2.txt";
        Rotate(kHeader + kFiveEntries);
        ExpectOneWarning(GetParam().message);
        EXPECT_FALSE(dir_.Exists("sig2.txt"));
    }
    // The target is opened before anything is written, in the Rev order too.
    EXPECT_FALSE(dir_.Exists("Orvo.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Opens, TargetFailures,
                         testing::Values(TargetFailure{"MissingFolder", "nowhere/sig.txt",
                                                       "Could not write signature file!\rSee Orvo Help!"},
                                         TargetFailure{"TargetIsAFolder", "folder", engine::IoErrorMessage(5)}),
                         [](const testing::TestParamInfo<TargetFailure>& info) {
                             return std::string(info.param.name);
                         });

// A device where a signature file should be is refused at its open, before it could hold the writer up: the
// full device, and on Windows the null device that every folder holds.
TEST_F(SignatureWriterTest, ADeviceAsTargetIsRefused) {
    settings_.Sigs = 1;
#ifdef _WIN32
    settings_.SigFile = dir_.Path("NUL");
#else
    settings_.SigFile = "/dev/full";
#endif
    settings_.Sig2File = "sig2.txt";
    Rotate(kHeader + kFiveEntries);
    ExpectOneWarning(engine::IoErrorMessage(5));
    EXPECT_FALSE(dir_.Exists("sig2.txt"));
}

// The settings file named as a target, however it is spelt, is refused before anything is opened for writing:
// not one byte of the user's texts is lost, and the other target is not written either.
struct SettingsAsTarget {
    const char* name;
    std::string (*spell)(const TempDir& dir);  // empty: this platform has no such spelling
    bool alternate;
};

std::string SettingsThroughALink(const TempDir& dir) {
#ifdef _WIN32
    (void)dir;
    return "";
#else
    std::filesystem::create_symlink(dir.Path("Orvo.ini"), dir.Path("link.txt"));
    return dir.Path("link.txt");
#endif
}

std::string SettingsInAnotherCase(const TempDir& dir) {
#ifdef _WIN32
    return dir.Path("ORVO.ini");
#else
    (void)dir;
    return "";
#endif
}

// The 8.3 name Windows gives a folder of a long name; the test folder's name is longer than eight characters.
std::string SettingsByItsShortName(const TempDir& dir) {
#ifdef _WIN32
    char shortName[MAX_PATH] = {};
    DWORD length = GetShortPathNameA(dir.Path("Orvo.ini").c_str(), shortName, sizeof shortName);
    return length > 0 && length < sizeof shortName && dir.Path("Orvo.ini") != shortName ? shortName : "";
#else
    (void)dir;
    return "";
#endif
}

const SettingsAsTarget kSettingsAsTarget[] = {
    {"Absolute", [](const TempDir& dir) { return dir.Path("Orvo.ini"); }, false},
    {"Relative", [](const TempDir&) { return std::string("Orvo.ini"); }, false},
    {"ThroughTheFolderAndBack",
     [](const TempDir& dir) {
         std::filesystem::create_directory(dir.Path("sub"));
         return dir.Path("sub") + "/../Orvo.ini";
     },
     false},
    {"ThroughALink", SettingsThroughALink, false},
    {"InAnotherLetterCase", SettingsInAnotherCase, false},
    {"ByItsShortName", SettingsByItsShortName, false},
    {"AsTheAlternateTarget", [](const TempDir&) { return std::string("./Orvo.ini"); }, true},
};

class SettingsFileAsTarget : public SignatureWriterTest, public testing::WithParamInterface<SettingsAsTarget> {};

TEST_P(SettingsFileAsTarget, IsRefusedBeforeAnythingIsWritten) {
    const std::string settingsFile = "[Files]\r\nSigs=1\r\n" + kHeader + kFiveEntries;
    dir_.Write("Orvo.ini", settingsFile);
    const std::string spelt = GetParam().spell(dir_);
    if (spelt.empty()) {
        GTEST_SKIP() << "no such spelling on this platform";
    }
    settings_.Sigs = 1;
    settings_.SigFile = GetParam().alternate ? "sig.txt" : spelt;
    settings_.Sig2File = GetParam().alternate ? spelt : "sig2.txt";
    RotateAgain(0);
    ExpectOneWarning(std::string(GetParam().alternate ? "Sig2File" : "SigFile") +
                     " names Orvo.ini itself!\rNothing was written.");
    EXPECT_EQ(dir_.Read("Orvo.ini"), settingsFile);
    EXPECT_FALSE(dir_.Exists("sig.txt"));
    EXPECT_FALSE(dir_.Exists("sig2.txt"));
}

INSTANTIATE_TEST_SUITE_P(Spellings, SettingsFileAsTarget, testing::ValuesIn(kSettingsAsTarget),
                         [](const testing::TestParamInfo<SettingsAsTarget>& info) {
                             return std::string(info.param.name);
                         });

// A path longer than the settings keep is refused, never cut into the name of another file.
TEST_F(SignatureWriterTest, ATargetPathTooLongIsRefused) {
    settings_.Sigs = 1;
    const std::string cut = dir_.Path("s");
    settings_.SigFile = "sig.txt";
    settings_.Sig2File = cut + std::string(256 - cut.size(), 'x');
    Rotate(kHeader + kFiveEntries);
    ExpectOneWarning("Sig2File is longer than 255 characters!\rIt was not used.");
    EXPECT_FALSE(dir_.Exists("sig.txt"));
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        EXPECT_EQ(entry.path().filename().string().rfind("sx", 0), std::string::npos) << entry.path();
    }
}

// Non-ASCII letters: 256 of them are too many on every system.
TEST_F(SignatureWriterTest, ANonAsciiTargetPathOf256CharactersIsRefused) {
    settings_.Sigs = 1;
    settings_.SigFile = "sig.txt";
    std::string name;
    for (int letter = 0; letter < 256; ++letter) {
        name += "\xc3\xbc";  // ü
    }
    settings_.Sig2File = name;
    Rotate(kHeader + kFiveEntries);
    ExpectOneWarning("Sig2File is longer than 255 characters!\rIt was not used.");
    EXPECT_FALSE(dir_.Exists("sig.txt"));
}

#ifdef _WIN32
// Windows counts a name's characters in UTF-16 units: 142 Cyrillic letters (284 bytes in UTF-8) are well within the
// limit. They are spread over a folder and a name, so that no one name is longer than the Linux side under Wine keeps.
TEST_F(SignatureWriterTest, ATargetPathOf142CyrillicLettersIsWritten) {
    settings_.Sigs = 1;
    std::string half;
    for (int letter = 0; letter < 71; ++letter) {
        half += "\xd0\x96";  // Ж
    }
    const std::filesystem::path folder = std::filesystem::path(dir_.Path()) / std::filesystem::u8path(half);
    std::filesystem::create_directory(folder);
    settings_.SigFile = half + "\\" + half;
    Rotate(kHeader + kFiveEntries);
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
    std::ifstream written(folder / std::filesystem::u8path(half), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), kHeaderText + Written("Entry 1\r\n"));
}
#endif

// The new signature goes to a file beside the target, which then takes the target's place: the file a user may
// have left there by a killed run is gone, and nothing is left beside the target after a failed pass either.
TEST_F(SignatureWriterTest, NoFileIsLeftBesideTheTarget) {
    settings_.Sigs = 1;
    dir_.Write("sig.txt.orvo-new", "left by a run that was killed");
    Rotate(kHeader + kFiveEntries);
    EXPECT_EQ(dir_.Read("sig.txt"), kHeaderText + Written("Entry 1\r\n"));
    EXPECT_FALSE(dir_.Exists("sig.txt.orvo-new"));

    // The Rev order's temporary file is held by another pass: the target keeps its signature, and neither the
    // file beside it nor a target that did not exist before is left.
    settings_.Rev = true;
    settings_.SigFile = "new.txt";
    std::filesystem::create_directory(dir_.Path("Orvo.tmp"));
    RotateAgain(0);
    ExpectOneWarning(engine::IoErrorMessage(5));
    EXPECT_FALSE(dir_.Exists("new.txt"));
    EXPECT_FALSE(dir_.Exists("new.txt.orvo-new"));
}

// Where no file can be made beside the target (here a folder is in the way), the signature is written in place.
TEST_F(SignatureWriterTest, NoRoomBesideTheTargetWritesItInPlace) {
    settings_.Sigs = 1;
    dir_.Write("sig.txt", "old\r\n");
    std::filesystem::create_directory(dir_.Path("sig.txt.orvo-new"));
    Rotate(kHeader + kFiveEntries);
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(dir_.Read("sig.txt"), kHeaderText + Written("Entry 1\r\n"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_.Path("sig.txt.orvo-new")));
}

// A target that is a link: the file it points to gets the signature, the link stays, and the file keeps its
// permissions (natively) or its marks (on Windows).
TEST_F(SignatureWriterTest, ALinkedTargetReplacesThePointedToFileAndKeepsItsPermissions) {
    namespace fs = std::filesystem;
    settings_.Sigs = 1;
    fs::create_directory(dir_.Path("real"));
    dir_.Write("real/sig.txt", "old\r\n");
#ifdef _WIN32
    ASSERT_TRUE(SetFileAttributesW(fs::path(dir_.Path("real/sig.txt")).c_str(), FILE_ATTRIBUTE_HIDDEN));
#else
    fs::permissions(dir_.Path("real/sig.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    testing_support::SymbolicLink link(dir_.Path("real/sig.txt"), dir_.Path("sig.txt"));
    ASSERT_TRUE(link.Made());
    const auto identity = platform::IdentityOf(dir_.Path("real/sig.txt"));
    Rotate(kHeader + kFiveEntries);
    EXPECT_TRUE(warnings_.empty());
#ifndef _WIN32
    // Wine reports a Linux link as the file it points to; there the old text in that file tells a replaced link.
    EXPECT_TRUE(fs::is_symlink(dir_.Path("sig.txt")));
#endif
    EXPECT_EQ(dir_.Read("real/sig.txt"), kHeaderText + Written("Entry 1\r\n"));
    EXPECT_NE(platform::IdentityOf(dir_.Path("real/sig.txt")), identity) << "written in place, not replaced";
#ifdef _WIN32
    EXPECT_EQ(GetFileAttributesW(fs::path(dir_.Path("real/sig.txt")).c_str()) & kMarks,
              DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE});
#else
    EXPECT_EQ(fs::status(dir_.Path("real/sig.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    EXPECT_FALSE(dir_.Exists("real/sig.txt.orvo-new"));
}

// A link to a signature file that does not exist yet: the file is made where the link points (here relative to
// the link's folder), and the link stays; no other file is left. The file is removed from under the link once the
// link is made, since under Wine a link is made from the Linux side and seen only through what it points to.
TEST_F(SignatureWriterTest, ALinkToAMissingFileMakesThePointedToFile) {
    namespace fs = std::filesystem;
    settings_.Sigs = 1;
    fs::create_directory(dir_.Path("real"));
    dir_.Write("real/sig.txt", "old\r\n");
    testing_support::SymbolicLink link("real/sig.txt", dir_.Path("sig.txt"));
    ASSERT_TRUE(link.Made());
    ASSERT_TRUE(fs::remove(dir_.Path("real/sig.txt")));
    Rotate(kHeader + kFiveEntries);
    EXPECT_TRUE(warnings_.empty());
#ifndef _WIN32
    EXPECT_TRUE(fs::is_symlink(dir_.Path("sig.txt")));
#endif
    EXPECT_EQ(dir_.Read("real/sig.txt"), kHeaderText + Written("Entry 1\r\n"));
    EXPECT_EQ(dir_.Read("sig.txt"), dir_.Read("real/sig.txt")) << "the link was replaced by a file";
    const auto names = [](const std::string& folder) {
        std::set<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            found.insert(entry.path().filename().string());
        }
        return found;
    };
    EXPECT_EQ(names(dir_.Path("real")), std::set<std::string>{"sig.txt"});
}

// A target with a second name (a hard link) would lose it to a move: it is written in place, and both names
// show the new signature.
TEST_F(SignatureWriterTest, ATargetWithASecondNameIsWrittenInPlace) {
    settings_.Sigs = 1;
    dir_.Write("sig.txt", "old\r\n");
    std::filesystem::create_hard_link(dir_.Path("sig.txt"), dir_.Path("other-name.txt"));
    Rotate(kHeader + kFiveEntries);
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(dir_.Read("sig.txt"), kHeaderText + Written("Entry 1\r\n"));
    EXPECT_EQ(dir_.Read("other-name.txt"), kHeaderText + Written("Entry 1\r\n"));
    EXPECT_FALSE(dir_.Exists("sig.txt.orvo-new"));
}

#ifdef _WIN32
// The marks a user gives a signature file stay on it when the file is replaced, each alone and all together.
// Windows gives every file it writes the archive mark, so each case carries it.
class KeptMarks : public SignatureWriterTest, public testing::WithParamInterface<DWORD> {};

TEST_P(KeptMarks, StayOnTheReplacedTarget) {
    const std::wstring target = std::filesystem::path(dir_.Path("sig.txt")).wstring();
    settings_.Sigs = 1;
    dir_.Write("sig.txt", "old\r\n");
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), GetParam()));
    const auto identity = platform::IdentityOf(dir_.Path("sig.txt"));
    Rotate(kHeader + kFiveEntries);
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(dir_.Read("sig.txt"), kHeaderText + Written("Entry 1\r\n"));
    EXPECT_NE(platform::IdentityOf(dir_.Path("sig.txt")), identity) << "written in place, not replaced";
    EXPECT_EQ(GetFileAttributesW(target.c_str()) & kMarks, GetParam());
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Marks, KeptMarks,
                         testing::Values(DWORD{FILE_ATTRIBUTE_ARCHIVE}, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE,
                                         FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
                                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE),
                         [](const testing::TestParamInfo<DWORD>& info) {
                             return "Attributes" + std::to_string(info.param);
                         });

// A replacement that a killed pass left behind carries no hidden or system mark, so the next pass can create it
// anew and replace a hidden target instead of falling back to writing in place. Wine creates a file over a hidden
// one where Windows refuses (5), so under Wine this holds the marks and the replacement, not the refusal.
TEST_F(SignatureWriterTest, AHiddenTargetIsStillReplacedAfterAPassThatLeftItsReplacementWhichWineCannotRefuse) {
    const std::wstring target = std::filesystem::path(dir_.Path("sig.txt")).wstring();
    settings_.Sigs = 1;
    dir_.Write("sig.txt", "old\r\n");
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN));
    // What a pass killed between its preparation and its move leaves.
    dir_.Write("sig.txt.orvo-new", "half");
    ASSERT_EQ(platform::PrepareReplacement(dir_.Path("sig.txt"), dir_.Path("sig.txt.orvo-new")), platform::kNoError);
    const auto identity = platform::IdentityOf(dir_.Path("sig.txt"));
    Rotate(kHeader + kFiveEntries);
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(dir_.Read("sig.txt"), kHeaderText + Written("Entry 1\r\n"));
    EXPECT_NE(platform::IdentityOf(dir_.Path("sig.txt")), identity) << "written in place, not replaced";
    EXPECT_EQ(GetFileAttributesW(target.c_str()) & kMarks, DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE});
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The access list of a file (in SDDL), or "" where it cannot be read.
std::wstring AccessListOf(const std::wstring& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                              nullptr, &descriptor) != ERROR_SUCCESS) {
        return L"";
    }
    wchar_t* text = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
                                                         nullptr);
    std::wstring list = text ? text : L"";
    LocalFree(text);
    LocalFree(descriptor);
    return list;
}

// A signature file with an access list of its own (one that takes nothing from its folder, with an entry for
// guests) keeps that list when it is replaced.
TEST_F(SignatureWriterTest, AReplacedTargetKeepsItsOwnAccessList) {
    const std::wstring target = std::filesystem::path(dir_.Path("sig.txt")).wstring();
    settings_.Sigs = 1;
    dir_.Write("sig.txt", "old\r\n");
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;WD)(A;;FR;;;BG)", SDDL_REVISION_1,
                                                                     &descriptor, nullptr));
    PACL list = nullptr;
    BOOL present = FALSE, defaulted = FALSE;
    GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted);
    std::wstring path = target;
    ASSERT_EQ(SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    list, nullptr),
              DWORD{ERROR_SUCCESS});
    LocalFree(descriptor);
    const std::wstring before = AccessListOf(target);
    if (before.find(L"(A;;FR;;;BG)") == std::wstring::npos) {
        // Wine keeps no list of a file's own: it shows one made from the file's mode bits.
        GTEST_SKIP() << "the file system keeps no access list of the file's own";
    }
    const auto identity = platform::IdentityOf(dir_.Path("sig.txt"));
    Rotate(kHeader + kFiveEntries);
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(dir_.Read("sig.txt"), kHeaderText + Written("Entry 1\r\n"));
    EXPECT_NE(platform::IdentityOf(dir_.Path("sig.txt")), identity) << "written in place, not replaced";
    EXPECT_EQ(AccessListOf(target), before);
}
#endif

TEST_F(SignatureWriterTest, ACallFromInsideItsWarningBoxIsDropped) {
    engine::SignatureWriter* running = nullptr;
    engine::SignatureWriter writer(settings_, dir_.Path("Orvo.ini"),
                                   {[] { return 0u; },
                                    [&](const std::string& message) {
                                        warnings_.push_back(message);
                                        running->WriteNewSignatures();
                                    },
                                    [this] { ++endRequests_; }});
    running = &writer;
    writer.WriteNewSignatures();
    ExpectOneWarning("Orvo.ini was not found!\rSee Orvo Help!");
    writer.WriteNewSignatures();
    EXPECT_EQ(warnings_.size(), 2u);
}

TEST(IoErrorMessage, HasTheFixedWording) {
    EXPECT_EQ(engine::IoErrorMessage(32),
              "An I/O error occured.  Error#: 32\rPlease report this to support@orvo95.example.");
    EXPECT_EQ(engine::WarningCaption(), "Orvo95 " ORVO_VERSION " (c) Orvo Software");
}

}  // namespace
