// What the target keys name: the kind of signature by the value of the newer keys, SigFile and Sig2File text files
// whatever they name, and the keys around them.
#include "engine/writing/SignatureTarget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct TargetCase {
    const char* name;
    int number;
    std::string value;
    std::optional<engine::TargetDescription> target;
};

engine::TargetDescription Text(std::string path) { return {engine::TargetKind::kText, std::move(path), ""}; }
engine::TargetDescription Html(std::string path) { return {engine::TargetKind::kHtml, std::move(path), ""}; }
engine::TargetDescription Outlook(std::string folder, std::string name) {
    return {engine::TargetKind::kOutlook, std::move(folder), std::move(name)};
}

class TargetValues : public testing::TestWithParam<TargetCase> {};

TEST_P(TargetValues, NameTheirKind) {
    const auto target = engine::TargetOf(GetParam().number, GetParam().value);
    ASSERT_EQ(target.has_value(), GetParam().target.has_value());
    if (target) {
        EXPECT_EQ(target->kind, GetParam().target->kind);
        EXPECT_EQ(target->path, GetParam().target->path);
        EXPECT_EQ(target->outlookName, GetParam().target->outlookName);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetValues,
    testing::Values(
        TargetCase{"EmptyIsNoTarget", 3, "", std::nullopt}, TargetCase{"EmptySigFileIsNoTarget", 1, "", std::nullopt},
        TargetCase{"SigFileEndingInHtmStaysText", 1, "C:\\sig.htm", Text("C:\\sig.htm")},
        TargetCase{"Sig2FileNamingOutlookStaysText", 2, "outlook:Work", Text("outlook:Work")},
        TargetCase{"TextFile", 3, "C:\\Mail\\sig.txt", Text("C:\\Mail\\sig.txt")},
        TargetCase{"Htm", 3, "C:\\Mail\\sig.htm", Html("C:\\Mail\\sig.htm")},
        TargetCase{"HtmlInCapitals", 9, "/home/j/SIG.HTML", Html("/home/j/SIG.HTML")},
        TargetCase{"HtmlInsideTheNameOnly", 4, "sig.html.txt", Text("sig.html.txt")},
        TargetCase{"OutlookName", 3, "outlook:Work", Outlook("", "Work")},
        TargetCase{"OutlookNameWithBlanks", 3, "Outlook:Work (j@example.org)", Outlook("", "Work (j@example.org)")},
        TargetCase{"OutlookFullPath", 5, "outlook:C:\\Roaming\\Signatures\\Work",
                   Outlook("C:\\Roaming\\Signatures", "Work")},
        TargetCase{"OutlookAtADrivesRoot", 5, "outlook:D:\\Work", Outlook("D:\\", "Work")},
        TargetCase{"OutlookUncPath", 5, "outlook:\\\\server\\sigs\\Work", Outlook("\\\\server\\sigs", "Work")},
        TargetCase{"OutlookPosixPath", 6, "outlook:/tmp/sigs/Work", Outlook("/tmp/sigs", "Work")},
        TargetCase{"OutlookRelativePathNamesNothing", 6, "outlook:..\\..\\Work", Outlook("", "")},
        TargetCase{"OutlookWithoutName", 7, "outlook:", Outlook("", "")}),
    [](const testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST(TargetKeys, AreNamedByTheirNumber) {
    EXPECT_EQ(engine::TargetKey(1), "SigFile");
    EXPECT_EQ(engine::TargetKey(2), "Sig2File");
    EXPECT_EQ(engine::TargetKey(9), "Sig9File");
    EXPECT_EQ(engine::TargetCharsetKey(4), "Sig4Charset");
    EXPECT_EQ(engine::TargetTemplateKey(3), "Sig3Template");
    EXPECT_EQ(engine::ChosenValue("", "all.htm"), "all.htm");
    EXPECT_EQ(engine::ChosenValue("own.htm", "all.htm"), "own.htm");
}

TEST(OutlookFiles, AreTheSignaturesThreeFilesAndItsImageFolder) {
    const engine::OutlookFiles files = engine::OutlookFilesOf("C:\\Sigs", "Work", '\\');
    EXPECT_EQ(files.html, "C:\\Sigs\\Work.htm");
    EXPECT_EQ(files.rtf, "C:\\Sigs\\Work.rtf");
    EXPECT_EQ(files.text, "C:\\Sigs\\Work.txt");
    EXPECT_EQ(files.images, "C:\\Sigs\\Work_files");
    EXPECT_EQ(engine::OutlookFilesOf("D:\\", "Work", '\\').html, "D:\\Work.htm");
}

}  // namespace
