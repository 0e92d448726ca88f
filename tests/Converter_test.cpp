// The converter end to end: a 1.x "Orvo.dat" in the working directory, the real program, the "Orvo.ini" it leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/System.h"
#include "support/Links.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/WrittenLines.h"

namespace {

using testing_support::Box;
using testing_support::ProgramPath;
using testing_support::ProgramResult;
using testing_support::RunProgram;
using testing_support::TempDir;

#ifdef _WIN32
// A Windows program always writes into the system's Windows directory, which the tests take in turns.
constexpr bool kSharedWindowsDirectory = true;
#else
constexpr bool kSharedWindowsDirectory = false;
#endif

const std::string kCaption = "Orvo95 1.x to 2.0 (c) Orvo Software";
const Box kCompleted{
    kCaption,
    "Conversion to 2.0 complete!\rTime Interval setting was not copied.\rUse Orvo95 Editor for modifications.",
    "warning"};

const Box kApplicationError{"Application Error",
                            "Exception EInOutError in module converter.exe at 0040A1C4.\rUnable to write to Orvo.ini.",
                            "error"};

std::vector<Box> Warning(const std::string& text) { return {Box{kCaption, text, "warning"}}; }

const std::string kLegacyFiles = "[Files]\r\nC:\\Eudora\\Eudora.exe\r\nC:\\Eudora\\Sig.txt\r\n";
const std::string kBody = "[Body]\r\n;\r\nFirst\r\n;\r\nSecond\r\n;\r\n";
const std::string kEmptyBody = "[Body]\r\n;\r\n\r\n";

// The Files block as the converter writes it, with sigs as the update leaves it.
std::string Files(const std::string& mailClient, const std::string& sigFile, const std::string& sigs) {
    return "[Files]\r\nMailClient=" + mailClient + "\r\nSigFile=" + sigFile + "\r\nTime=30\r\nAuto=1\r\nSigs=" + sigs +
           "\r\n \r\n";
}

std::string EmptyLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "\r\n";
    return lines;
}

std::string EudoraFiles(const std::string& sigs) {
    return Files("C:\\Eudora\\Eudora.exe", "C:\\Eudora\\Sig.txt", sigs);
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A working directory with "Orvo.dat" and a Windows directory for the converter.
class ConverterTest : public testing::Test {
protected:
    void SetUp() override { RemoveOutputs(); }
    void TearDown() override { RemoveOutputs(); }

    // Natively each test has its own Windows directory, named by ORVO_WINDIR.
    std::string WindowsDirectory() const {
        return kSharedWindowsDirectory ? platform::WindowsDirectory() : windowsDir_.Path();
    }

    std::string OutputPath() const { return WindowsDirectory() + platform::PathSeparator() + "Orvo.ini"; }

    ProgramResult Convert(const std::string& legacy) {
        work_.Write("Orvo.dat", legacy);
        return Convert();
    }

    ProgramResult Convert() { return RunProgram(ORVO_CONVERTER, work_.Path(), {{"ORVO_WINDIR", windowsDir_.Path()}}); }

    void RemoveOutputs() {
        std::error_code ignored;
        std::filesystem::remove_all(OutputPath(), ignored);
        std::filesystem::remove_all(OutputPath() + ".orvo-new", ignored);
    }

    TempDir work_;
    TempDir windowsDir_;
};

struct ConversionCase {
    const char* name;
    std::string legacy;
    std::string output;
};

class Conversion : public ConverterTest, public testing::WithParamInterface<ConversionCase> {};

TEST_P(Conversion, WritesTheExpectedOrvoIniAndReportsCompletion) {
    ProgramResult result = Convert(GetParam().legacy);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.boxes, std::vector<Box>{kCompleted});
    EXPECT_EQ(ReadWhole(OutputPath()), GetParam().output);
    EXPECT_FALSE(std::filesystem::exists(OutputPath() + ".orvo-new"));
}

const std::string k130 = std::string(100, 'x') + std::string(30, 'y');
const std::string k120 = std::string(100, 'x') + std::string(20, 'y');
const std::string kLineFeedText = "a\nb\nc\n" + std::string(150, 'd') + "\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Conversion,
    testing::Values(
        ConversionCase{"LinesBeforeTheFirstSection", "1.x data\r\nC:\\Other.exe\r\n;\r\n" + kLegacyFiles + kBody,
                       EudoraFiles("2") + kBody},
        ConversionCase{"SectionLinesInSmallLetters",
                       "[files]\r\nC:\\Other.exe\r\nC:\\Other.txt\r\n[header]\r\nHi\r\n;\r\n" + kBody,
                       kBody + "[Files]\r\nSigs=2\r\n"},
        ConversionCase{
            "SectionLinesWithMoreText",
            "[Files] of 1.x\r\nm.exe\r\ns.txt\r\n[Header]  old\r\nHi\r\n;\r\n[Body] entries\r\n;\r\nA\r\n;\r\n",
            Files("m.exe", "s.txt", "1") + "[Header]\r\nHi\r\n;\r\n\r\n[Body]\r\n;\r\nA\r\n;\r\n"},
        ConversionCase{"CommentsAroundTheMailClientLine",
                       "[Files]\r\n; mail client\r\n;\r\nm.exe\r\ns.txt\r\n; more\r\nkept=no\r\n" + kBody,
                       Files("m.exe", "s.txt", "2") + kBody},
        ConversionCase{"SignatureFileLineIsAComment", "[Files]\r\nm.exe\r\n; s.txt\r\n" + kBody,
                       Files("m.exe", "; s.txt", "2") + kBody},
        // The signature-file line is never tested, so this [Header] opens nothing.
        ConversionCase{"SignatureFileLineIsASectionLine", "[Files]\r\nm.exe\r\n[Header]\r\nHi\r\n;\r\n" + kBody,
                       Files("m.exe", "[Header]", "2") + kBody},
        // The tests after the Files block look at the mail-client line.
        ConversionCase{"MailClientLineIsASectionLine", "[Files]\r\n[Header]\r\ns.txt\r\nHi\r\n;\r\n" + kBody,
                       Files("[Header]", "s.txt", "2") + "[Header]\r\nHi\r\n;\r\n\r\n" + kBody},
        ConversionCase{"TwoFilesSections", kLegacyFiles + "[Files]\r\nm2.exe\r\ns2.txt\r\n" + kBody,
                       EudoraFiles("2") + Files("m2.exe", "s2.txt", "0") + kBody},
        ConversionCase{"HeaderOfThreeLines",
                       kLegacyFiles + "[Header]\r\n;\r\n-- \r\nAnn \xe4\r\n  Example\r\n;\r\n" + "dropped\r\n" + kBody,
                       EudoraFiles("2") + "[Header]\r\n-- \r\nAnn \xe4\r\n  Example\r\n;\r\n\r\n" + kBody},
        ConversionCase{
            "HeaderOfTenLines",
            kLegacyFiles + "[Header]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n;\r\n" + kBody,
            EudoraFiles("2") + "[Header]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n;\r\n\r\n" + kBody},
        ConversionCase{
            "HeaderOfTwelveLines",
            kLegacyFiles + "[Header]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n;\r\n" + kBody,
            EudoraFiles("2") + "[Header]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n;\r\n\r\n" + kBody},
        // The [Body] line becomes header text; the search goes on and finds no further [Body].
        ConversionCase{"HeaderWithoutItsEndLineBeforeTheBody", kLegacyFiles + "[Header]\r\nHi\r\n" + kBody,
                       EudoraFiles("0") + "[Header]\r\nHi\r\n[Body]\r\n;\r\n\r\n" + kEmptyBody},
        ConversionCase{"FileEndsInsideTheHeader", kLegacyFiles + "[Header]\r\nHi\r\nThere",
                       EudoraFiles("0") + "[Header]\r\nHi\r\nThere\r\n" + EmptyLines(8) + ";\r\n\r\n" + kEmptyBody},
        ConversionCase{"BodyClosedByAComment",
                       kLegacyFiles + "[Body]\r\n;\r\n;\r\nOne a\r\nOne b\r\n;\r\n[Header] two\r\n;\r\n",
                       EudoraFiles("2") + "[Body]\r\n;\r\nOne a\r\nOne b\r\n;\r\n[Header] two\r\n;\r\n"},
        ConversionCase{"BodyWithoutItsLastComment", kLegacyFiles + "[Body]\r\n;\r\n;\r\nOne a\r\nOne b\r\n;\r\nTwo\r\n",
                       EudoraFiles("1") + "[Body]\r\n;\r\nOne a\r\nOne b\r\n;\r\nTwo\r\n"},
        ConversionCase{"BodyOfCommentsOnly", kLegacyFiles + "[Body]\r\n;\r\n;\r\n;\r\n", EudoraFiles("0") + kEmptyBody},
        ConversionCase{"NoBody", kLegacyFiles + "[Header]\r\nHi\r\n;\r\n",
                       EudoraFiles("0") + "[Header]\r\nHi\r\n;\r\n\r\n" + kEmptyBody},
        ConversionCase{
            "LinesOf130Characters",
            "[Files]\r\n" + k130 + "\r\ns.txt\r\n[Header]\r\n" + k130 + "\r\n;\r\n[Body]\r\n;\r\n" + k130 + "\r\n;\r\n",
            Files(k120, "s.txt", "1") + "[Header]\r\n" + k120 + "\r\n;\r\n\r\n[Body]\r\n;\r\n" + k120 + "\r\n;\r\n"},
        ConversionCase{"LineFeedsAloneAreText", kLegacyFiles + "[Body]\r\n;\r\n" + kLineFeedText + ";\n",
                       EudoraFiles("0") + "[Body]\r\n;\r\n" + kLineFeedText.substr(0, 120) + "\r\n"},
        // The profile reader would end the value at the line feed and read what follows as a key of its own.
        ConversionCase{"LineFeedInsideAValue", "[Files]\r\nm.exe\nSigs=7\r\ns.txt\nTime=1\r\n" + kBody,
                       Files("m.exe", "s.txt", "2") + kBody},
        ConversionCase{"CtrlZEndsTheFile", kLegacyFiles + kBody + "\x1aThird\r\n;\r\n", EudoraFiles("2") + kBody}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

TEST_F(ConverterTest, ReplacesAnExistingOrvoIni) {
    std::ofstream(OutputPath(), std::ios::binary) << "[Files]\r\nSigs=99\r\n" << std::string(5000, 'x') << "\r\n";
    ASSERT_EQ(Convert(kLegacyFiles + kBody).exitCode, 0);
    EXPECT_EQ(ReadWhole(OutputPath()), EudoraFiles("2") + kBody);
}

struct LegacyFailure {
    const char* name;
    bool legacyIsAFolder;
    std::string message;
};

class UnreadableLegacyFile : public ConverterTest, public testing::WithParamInterface<LegacyFailure> {};

TEST_P(UnreadableLegacyFile, IsReportedAndAnExistingOrvoIniIsKept) {
    if (GetParam().legacyIsAFolder) {
        std::filesystem::create_directory(work_.Path("Orvo.dat"));
    }
    const std::string before = "[Files]\r\nSigs=3\r\n";
    std::ofstream(OutputPath(), std::ios::binary) << before;
    ProgramResult result = Convert();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, Warning(GetParam().message));
    EXPECT_EQ(ReadWhole(OutputPath()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableLegacyFile,
    testing::Values(LegacyFailure{"Missing", false,
                                  "Orvo.dat was not found!\rStart the converter in the folder that holds Orvo.dat."},
                    LegacyFailure{"AFolder", true, "Could not read Orvo.dat!\rError#: 5"}),
    [](const testing::TestParamInfo<LegacyFailure>& info) { return std::string(info.param.name); });

TEST_F(ConverterTest, OutputThatCannotBeCreatedIsReportedNotCompleted) {
    std::filesystem::create_directory(OutputPath());
    ProgramResult result = Convert(kLegacyFiles + kBody);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, Warning("Could not create " + OutputPath() + "!\rError#: 5\rNothing was converted."));
    EXPECT_TRUE(std::filesystem::is_directory(OutputPath()));
}

TEST_F(ConverterTest, OutputInAMissingFolderIsReportedNotCompleted) {
    if (kSharedWindowsDirectory) {
        GTEST_SKIP() << "the Windows directory of a Windows program always exists";
    }
    std::filesystem::remove(windowsDir_.Path());
    ProgramResult result = Convert(kLegacyFiles + kBody);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, Warning("Could not create " + OutputPath() + "!\rError#: 3\rNothing was converted."));
}

// A file from which neither settings nor a single entry can be read is no 1.x data file: it is reported, and an
// existing Orvo.ini stays as it was.
struct NotLegacyCase {
    const char* name;
    std::string legacy;
};

class NotLegacyData : public ConverterTest, public testing::WithParamInterface<NotLegacyCase> {};

TEST_P(NotLegacyData, IsReportedAndChangesNothing) {
    const std::string before = "[Files]\r\nSigs=3\r\n";
    std::ofstream(OutputPath(), std::ios::binary) << before;
    ProgramResult result = Convert(GetParam().legacy);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, Warning("Orvo.dat is not a 1.x data file!\rNo settings and no signature could be read "
                                    "from it.\rNothing was converted."));
    EXPECT_EQ(ReadWhole(OutputPath()), before);
    EXPECT_FALSE(std::filesystem::exists(OutputPath() + ".orvo-new"));
}

INSTANTIATE_TEST_SUITE_P(Cases, NotLegacyData,
                         testing::Values(NotLegacyCase{"Empty", ""},
                                         NotLegacyCase{"Binary", std::string("\x7f"
                                                                             "ELF\x01\x01\0\0\x02\0\x03",
                                                                             12)},
                                         NotLegacyCase{"LineFeedsAlone", "[Files]\nm.exe\ns.txt\n[Body]\n;\nA\n;\n"}),
                         [](const testing::TestParamInfo<NotLegacyCase>& info) {
                             return std::string(info.param.name);
                         });

// No file can be made beside Orvo.ini: the conversion is refused whole; Orvo.ini is never written in place.
TEST_F(ConverterTest, NoRoomBesideTheOutputLeavesItAsItWas) {
    const std::string before = "[Files]\r\nSigs=3\r\n";
    std::ofstream(OutputPath(), std::ios::binary) << before;
    std::filesystem::create_directory(OutputPath() + ".orvo-new");
    ProgramResult result = Convert(kLegacyFiles + kBody);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, Warning("Could not create " + OutputPath() + "!\rError#: 5\rNothing was converted."));
    EXPECT_EQ(ReadWhole(OutputPath()), before);
    EXPECT_TRUE(std::filesystem::is_directory(OutputPath() + ".orvo-new"));
}

// An Orvo.ini that is a link: the file it points to gets the converted settings, and the link stays.
TEST_F(ConverterTest, ALinkedOutputReplacesThePointedToFile) {
    TempDir real;
    std::ofstream(real.Path("Orvo.ini"), std::ios::binary) << "old";
    testing_support::SymbolicLink link(real.Path("Orvo.ini"), OutputPath());
    ASSERT_TRUE(link.Made());
    ASSERT_EQ(Convert(kLegacyFiles + kBody).exitCode, 0);
#ifndef _WIN32
    // Wine reports a Linux link as the file it points to; there the old text in that file tells a replaced link.
    EXPECT_TRUE(std::filesystem::is_symlink(OutputPath()));
#endif
    EXPECT_EQ(real.Read("Orvo.ini"), EudoraFiles("2") + kBody);
}

#ifndef _WIN32
// Natively the output can lie anywhere: on a full file system, through a link, at a path too long to keep.
TEST_F(ConverterTest, AFullDiskIsReportedAndLeavesNoOutput) {
    const char* full = std::getenv("ORVO_FULL_DIR");
    if (!full || !*full) {
        GTEST_SKIP() << "needs the full file system that scripts/fault-mounts.sh mounts as root";
    }
    const std::string folder = std::string(full) + "/converter-" + std::to_string(getpid());
    const std::string output = folder + "/Orvo.ini";
    std::filesystem::create_directory(folder);
    work_.Write("Orvo.dat", kLegacyFiles + kBody);
    ProgramResult result = RunProgram(ORVO_CONVERTER, work_.Path(), {{"ORVO_WINDIR", folder}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, Warning("Could not write " + output + "!\rError#: 112\rNothing was converted."));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
}

TEST_F(ConverterTest, AnOutputPathTooLongIsRefused) {
    const std::string deep = windowsDir_.Path() + "/" + std::string(250, 'd');
    std::filesystem::create_directory(deep);
    work_.Write("Orvo.dat", kLegacyFiles + kBody);
    ProgramResult result = RunProgram(ORVO_CONVERTER, work_.Path(), {{"ORVO_WINDIR", deep}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, Warning("Could not create " + deep + "/Orvo.ini!\rError#: 206\rNothing was converted."));
    EXPECT_TRUE(std::filesystem::is_empty(deep));
}

// A named pipe in place of Orvo.dat would hold the converter up until some program writes into it: it is refused
// at once.
TEST_F(ConverterTest, ANamedPipeAsLegacyFileIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo(work_.Path("Orvo.dat").c_str(), 0666), 0);
    ProgramResult result = Convert();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, Warning("Could not read Orvo.dat!\rError#: 5"));
    EXPECT_FALSE(std::filesystem::exists(OutputPath()));
}

// Reads that fail, of Orvo.dat, of a file of texts or of the new file in the Sigs update, made to fail by a
// read(2) that fails.
struct FailingRead {
    const char* name;
    const char* file;
    std::vector<Box> boxes;
    std::vector<std::string> arguments;
};

class FailingReads : public ConverterTest, public testing::WithParamInterface<FailingRead> {};

TEST_P(FailingReads, AreReportedAndLeaveTheOutputAsItWas) {
    const std::string before = "[Files]\r\nSigs=3\r\n";
    std::ofstream(OutputPath(), std::ios::binary) << before;
    work_.Write("Orvo.dat", kLegacyFiles + kBody);
    work_.Write("texts", "First\n%\nSecond\n");
    ProgramResult result = RunProgram(ORVO_CONVERTER, work_.Path(),
                                      {{"ORVO_WINDIR", windowsDir_.Path()},
                                       {"LD_PRELOAD", ORVO_FAILING_READS},
                                       {"ORVO_FAIL_READS_OF", GetParam().file},
                                       {"ORVO_FAIL_READS_AFTER", "0"},
                                       {"ASAN_OPTIONS", "verify_asan_link_order=0"}},
                                      GetParam().arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, GetParam().boxes);
    EXPECT_EQ(ReadWhole(OutputPath()), before);
    EXPECT_FALSE(std::filesystem::exists(OutputPath() + ".orvo-new"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingReads,
    testing::Values(FailingRead{"OfTheLegacyFile", "Orvo.dat", Warning("Could not read Orvo.dat!\rError#: 30"), {}},
                    FailingRead{"OfAFileOfTexts",
                                "texts",
                                Warning("Could not read texts!\rError#: 30\rNothing was converted."),
                                {"--from-fortune", "texts"}},
                    FailingRead{"InTheSigsUpdate", "Orvo.ini.orvo-new", {kApplicationError}, {}}),
    [](const testing::TestParamInfo<FailingRead>& info) { return std::string(info.param.name); });
#endif

// The launcher's mail client record, once it has written one.
std::string MailClientLog(const TempDir& dir) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string log;
    while (log.empty() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        log = dir.Read("mailclient.log");
    }
    return log;
}

TEST_F(ConverterTest, OutputMovedNextToTheLauncherRotates) {
    // Text after the last comment line is an entry of its own that Sigs leaves out.
    const std::string legacy = "[Files]\r\n" + ProgramPath(ORVO_FAKE_MAIL_CLIENT) +
                               "\r\nsig.txt\r\n[Header]\r\n-- \r\nAnn\r\n;\r\n" + kBody + "Never\r\n";
    ASSERT_EQ(Convert(legacy).exitCode, 0);
    TempDir launcherDir;
    std::filesystem::copy_file(OutputPath(), launcherDir.Path("Orvo.ini"));
    std::filesystem::remove(OutputPath());

    const std::set<std::string> signatures{testing_support::Written("-- \r\nAnn\r\nFirst\r\n"),
                                           testing_support::Written("-- \r\nAnn\r\nSecond\r\n")};
    std::set<std::string> seen;
    for (int run = 0; run < 40 && seen.size() < signatures.size(); ++run) {
        ProgramResult result = RunProgram(ORVO_LAUNCHER, launcherDir.Path());
        ASSERT_EQ(result.exitCode, 0);
        ASSERT_TRUE(result.boxes.empty());
        std::string signature = launcherDir.Read("sig.txt");
        ASSERT_TRUE(signatures.count(signature)) << signature;
        seen.insert(signature);
    }
    EXPECT_EQ(seen, signatures);
    EXPECT_NE(MailClientLog(launcherDir).find("started with 0 arguments\n"), std::string::npos);
}

// Texts from elsewhere: each becomes an entry of a new Orvo.ini, under the same steps as a conversion.
struct ImportCase {
    const char* name;
    std::string texts;
    std::string entries;  // the body after its first comment line
    int count;
};

class Import : public ConverterTest, public testing::WithParamInterface<ImportCase> {
protected:
    ProgramResult ImportTexts(const std::vector<std::string>& arguments) {
        return RunProgram(ORVO_CONVERTER, work_.Path(), {{"ORVO_WINDIR", windowsDir_.Path()}}, arguments);
    }
};

const Box kImported{kCaption,
                    "Import complete!\rEach text is an entry of the new Orvo.ini.\rPut your name under the \"-- \" of "
                    "its header.",
                    "warning"};

TEST_P(Import, WritesEachTextAsAnEntryAndSetsSigs) {
    work_.Write("texts", GetParam().texts);
    ProgramResult result = ImportTexts({"--from-fortune", "texts"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.boxes, std::vector<Box>{kImported});
    EXPECT_EQ(ReadWhole(OutputPath()), "[Files]\r\nTime=30\r\nAuto=1\r\nSigs=" + std::to_string(GetParam().count) +
                                           "\r\n \r\n[Header]\r\n-- \r\n;\r\n\r\n[Body]\r\n;\r\n" + GetParam().entries);
    EXPECT_FALSE(std::filesystem::exists(OutputPath() + ".orvo-new"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Import,
    testing::Values(ImportCase{"FortuneFile", "First\nline two\n%\nSecond\n\nafter an empty line\n%\n",
                               "First\r\nline two\r\n;\r\nSecond\r\n\r\nafter an empty line\r\n;\r\n", 2},
                    ImportCase{"FortuneFileWithSeparatorsAroundAndEmptyTexts", "%\r\n\r\nOne\r\n\r\n%\r\n%\r\nTwo",
                               "One\r\n;\r\nTwo\r\n;\r\n", 2},
                    ImportCase{"TextsBetweenEmptyLines", "\nOne\r\n  \r\n\r\nTwo\rtwo b\r\rThree 100%\n",
                               "One\r\n;\r\nTwo\r\ntwo b\r\n;\r\nThree 100%\r\n;\r\n", 3},
                    ImportCase{"LineStartingWithTheCommentMarkGetsABlank", "; not a comment\n%\nkept\n",
                               " ; not a comment\r\n;\r\nkept\r\n;\r\n", 2},
                    ImportCase{"FinalCtrlZEndsTheFile", "One\r\n%\r\nTwo\r\n%\r\n\x1a", "One\r\n;\r\nTwo\r\n;\r\n", 2},
                    ImportCase{"MarkBeforeTheFirstText", "\xEF\xBB\xBFOne\n%\nTwo\n", "One\r\n;\r\nTwo\r\n;\r\n", 2},
                    ImportCase{"FinalCtrlZAfterTheLastText", "One\n\nTwo\x1a", "One\r\n;\r\nTwo\r\n;\r\n", 2}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

// A file that cannot be read, or one without a single text, would leave the user's Orvo.ini replaced by one with no
// entries: it is reported, and the old one stays.
TEST_F(Import, AMissingOrEmptyFileIsReportedAndAnOldOrvoIniKept) {
    std::ofstream(OutputPath(), std::ios::binary) << "old";
    ProgramResult result = ImportTexts({"--from-fortune", "missing"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.boxes, Warning("Could not read missing!\rError#: 2\rNothing was converted."));
    EXPECT_EQ(ReadWhole(OutputPath()), "old");

    for (const char* texts : {"", "%\n%\n", "\n \n\n"}) {
        work_.Write("texts", texts);
        result = ImportTexts({"--from-fortune", "texts"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.boxes, Warning("No texts were found in texts!\rNothing was converted."));
        EXPECT_EQ(ReadWhole(OutputPath()), "old");
        EXPECT_FALSE(std::filesystem::exists(OutputPath() + ".orvo-new"));
    }
}

// A Ctrl-Z before the last byte hides every later text from a reader that stops there: the file is reported with
// the line of the mark, and the old Orvo.ini stays.
TEST_F(Import, ACtrlZBeforeTheEndIsReportedAndAnOldOrvoIniKept) {
    const struct {
        std::string texts;
        int line;
    } cases[] = {{"One\r\n%\r\n\x1aTwo\r\n%\r\n", 3}, {"\x1a\x1a", 1}, {"One\rTwo\n\nThree\x1a\r\n", 4}};
    for (const auto& marked : cases) {
        std::ofstream(OutputPath(), std::ios::binary) << "old";
        work_.Write("texts", marked.texts);
        ProgramResult result = ImportTexts({"--from-fortune", "texts"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.boxes,
                  Warning("texts holds an end-of-file mark (Ctrl-Z) on line " + std::to_string(marked.line) +
                          ", before its end!\rRemove it, or cut the file there.\rNothing was converted."));
        EXPECT_EQ(ReadWhole(OutputPath()), "old");
        EXPECT_FALSE(std::filesystem::exists(OutputPath() + ".orvo-new"));
    }
}

// What is wrong goes to standard error, as the launcher's complaint does; on Windows, where a converter started from
// a shortcut has no standard error anyone reads, into a warning box as well.
TEST_F(Import, AWrongCommandLineIsToldAndWritesNothing) {
    const bool windows = platform::PathSeparator() == '\\';
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--from-fortune"}, {"--from-fortunes", "texts"}, {"texts"}}) {
        ProgramResult result = ImportTexts(arguments);
        EXPECT_EQ(result.exitCode, 2);
        std::size_t warnings = 0;
        for (const Box& box : result.boxes) {
            if (box.caption == kCaption) {
                ++warnings;
                EXPECT_NE(box.text.find("Try 'converter --help' for more information."), std::string::npos) << box.text;
            }
        }
        // Natively standard error is read back as boxes: none of them is a warning box.
        EXPECT_EQ(warnings, windows ? 1u : 0u);
        EXPECT_FALSE(std::filesystem::exists(OutputPath()));
    }
}

}  // namespace
