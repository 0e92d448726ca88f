// Rich-text signatures read back by unrtf: the texts come back letter for letter, each line its own.
#include "engine/forms/RtfSignature.h"

#include <gtest/gtest.h>

#include <string>

#include "support/SignatureReaders.h"
#include "support/TempDir.h"

namespace {

struct RtfCase {
    const char* name;
    std::string header;  // as the settings file holds them
    std::string entry;
    std::string shown;  // in UTF-8, as unrtf shows the document
};

class RtfDocuments : public testing::TestWithParam<RtfCase> {};

TEST_P(RtfDocuments, GiveBackHeaderAndEntry) {
    testing_support::TempDir dir;
    dir.Write("Orvo.rtf", engine::RtfDocument(GetParam().header, GetParam().entry));
    EXPECT_EQ(testing_support::ReadSignature("rtf", dir.Path("Orvo.rtf")), std::vector<std::string>{GetParam().shown});
}

// unrtf gives a letter beyond U+FFFF back as its two halves, so these cases keep to the Basic Multilingual Plane;
// the Korean letters lie above U+7FFF, where the escape's number is negative.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfDocuments,
    testing::Values(
        RtfCase{"Utf8Letters", "J\xC3\xBCrgen M\xC3\xBCller & S\xC3\xB6hne\r\n-- \r\n",
                "5 \xE2\x82\xAC <gut> \"q\" \xE6\x97\xA5\xE6\x9C\xAC \xED\x95\x9C\xEA\xB5\xAD jm@example.org\r\nx\r\n",
                "J\xC3\xBCrgen M\xC3\xBCller & S\xC3\xB6hne\n-- \n5 \xE2\x82\xAC <gut> \"q\" \xE6\x97\xA5\xE6\x9C\xAC "
                "\xED\x95\x9C\xEA\xB5\xAD jm@example.org\nx\n"},
        // A reader that skips the substitute after \uN by the letters that follow it would lose "ukasz" here.
        RtfCase{"LettersOutsideTheCodePageStartingWords",
                "\xC5\x81ukasz Dvo\xC5\x99\xC3\xA1k, \xC5\x81\xC3\xB3"
                "d\xC5\xBA\r\n",
                "\xD0\x96ukov\r\n",
                "\xC5\x81ukasz Dvo\xC5\x99\xC3\xA1k, \xC5\x81\xC3\xB3"
                "d\xC5\xBA\n\xD0\x96ukov\n"},
        RtfCase{"ControlCharacters", "", "a\\b {c} \\par\r\n\\u8364?\r\n", "a\\b {c} \\par\n\\u8364?\n"},
        RtfCase{"EightBitLetters", "J\xFCrgen \x80\r\n", "caf\xE9 \x93q\x94\r\n\r\nend",
                "J\xC3\xBCrgen \xE2\x82\xAC\n"
                "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D\n\nend\n"}),
    [](const testing::TestParamInfo<RtfCase>& info) { return std::string(info.param.name); });

TEST(RtfDocument, TakesTheFormOfOutlooksOwnSignatures) {
    const std::string rtf = engine::RtfDocument("", "\xF0\x9F\x98\x80\r\n");
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    // A letter beyond U+FFFF as its two UTF-16 halves, each a signed number.
    EXPECT_NE(rtf.find("\\u-10179\\'3f\\u-8704\\'3f\\par"), std::string::npos);
}

}  // namespace
