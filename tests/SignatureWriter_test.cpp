// The signature writer over real files: which entry lands where, in which order, and what a failure shows.
#include "engine/SignatureWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/Warning.h"
#include "support/TempDir.h"
#include "support/WrittenLines.h"

namespace {

using engine::TSettings;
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
    // In the Rev order the header text has already gone to the temporary file.
    EXPECT_EQ(dir_.Read("Orvo.tmp"), kHeaderText);
}

INSTANTIATE_TEST_SUITE_P(Opens, TargetFailures,
                         testing::Values(TargetFailure{"MissingFolder", "nowhere/sig.txt",
                                                       "Could not write signature file!\rSee Orvo Help!"},
                                         TargetFailure{"TargetIsAFolder", "folder", engine::IoErrorMessage(5)}),
                         [](const testing::TestParamInfo<TargetFailure>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SignatureWriterTest, AFullDiskIsReportedWithItsErrorNumber) {
    settings_.Sigs = 1;
    settings_.SigFile = "/dev/full";
    settings_.Sig2File = "sig2.txt";
    Rotate(kHeader + kFiveEntries);
    ExpectOneWarning(engine::IoErrorMessage(112));
    EXPECT_FALSE(dir_.Exists("sig2.txt"));
}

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
    EXPECT_EQ(engine::WarningCaption(), "Orvo95 2.1 (c) Orvo Software");
}

}  // namespace
