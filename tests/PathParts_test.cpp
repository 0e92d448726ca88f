// A path's folder and file name as every part of the programs splits it, on each system by its own separators.
#include "platform/PathParts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/System.h"

namespace {

struct Parts {
    std::string folder;
    std::string name;
    std::string beside;  // "x" in the same folder
};

struct PathCase {
    const char* name;
    std::string path;
    Parts windows;
    Parts posix;
};

class PathsSplit : public testing::TestWithParam<PathCase> {};

TEST_P(PathsSplit, IntoTheFolderAndTheNameTheSystemSees) {
    const Parts& want = platform::PathSeparator() == '\\' ? GetParam().windows : GetParam().posix;
    EXPECT_EQ(platform::FolderOf(GetParam().path), want.folder);
    EXPECT_EQ(platform::FileNameOf(GetParam().path), want.name);
    EXPECT_EQ(platform::PathBeside(GetParam().path, "x"), want.beside);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathsSplit,
    testing::Values(
        PathCase{"InAFolder",
                 "/home/u/Orvo.ini",
                 {"/home/u", "Orvo.ini", "/home/u/x"},
                 {"/home/u", "Orvo.ini", "/home/u/x"}},
        PathCase{"WithoutAFolder", "Orvo.ini", {".", "Orvo.ini", "x"}, {".", "Orvo.ini", "x"}},
        PathCase{"AtTheRoot", "/Orvo.ini", {"/", "Orvo.ini", "/x"}, {"/", "Orvo.ini", "/x"}},
        PathCase{"AtADrivesRoot", "C:\\Orvo.ini", {"C:\\", "Orvo.ini", "C:\\x"}, {".", "C:\\Orvo.ini", "x"}},
        PathCase{"BackslashInAName", "sub\\Orvo.ini", {"sub", "Orvo.ini", "sub\\x"}, {".", "sub\\Orvo.ini", "x"}},
        PathCase{"BothSeparators",
                 "C:\\Sigs/Work\\sig.txt",
                 {"C:\\Sigs/Work", "sig.txt", "C:\\Sigs/Work\\x"},
                 {"C:\\Sigs", "Work\\sig.txt", "C:\\Sigs/x"}},
        PathCase{
            "EndingInASeparator", "/tmp/sigs/", {"/tmp/sigs", "", "/tmp/sigs/x"}, {"/tmp/sigs", "", "/tmp/sigs/x"}}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// A Windows path, such as an outlook: value names, splits as Windows splits it on every system.
TEST_P(PathsSplit, AsWindowsSplitsItOnEverySystem) {
    EXPECT_EQ(platform::WindowsFolderOf(GetParam().path), GetParam().windows.folder);
    EXPECT_EQ(platform::WindowsFileNameOf(GetParam().path), GetParam().windows.name);
}

TEST(PathInFolder, PutsOneSeparatorBetweenTheFolderAndTheName) {
    const std::string separator(1, platform::PathSeparator());
    EXPECT_EQ(platform::PathInFolder("sigs", "Orvo.ini"), "sigs" + separator + "Orvo.ini");
    EXPECT_EQ(platform::PathInFolder("sigs" + separator, "Orvo.ini"), "sigs" + separator + "Orvo.ini");
    // An empty folder is the root, not the current folder.
    EXPECT_EQ(platform::PathInFolder("", "Orvo.ini"), separator + "Orvo.ini");
}

}  // namespace
