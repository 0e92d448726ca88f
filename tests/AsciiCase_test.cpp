// Names and keywords compared without regard to case: the ASCII letters only, whatever 8-bit letters follow.
#include "platform/AsciiCase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CaseCase {
    const char* name;
    std::string a;
    std::string b;
    bool same;
};

class NamesCompared : public testing::TestWithParam<CaseCase> {};

TEST_P(NamesCompared, AlikeWhereOnlyTheCaseOfAsciiLettersDiffers) {
    const CaseCase& c = GetParam();
    EXPECT_EQ(platform::SameName(c.a, c.b), c.same);
    EXPECT_EQ(platform::LowerCase(c.a) == platform::LowerCase(c.b), c.same);
    EXPECT_EQ(platform::StartsWithNoCase(c.a + "tail", c.b), c.same);
    EXPECT_EQ(platform::EndsWithNoCase("head" + c.a, c.b), c.same);
}

INSTANTIATE_TEST_SUITE_P(Cases, NamesCompared,
                         testing::Values(CaseCase{"SameCase", "Files", "Files", true},
                                         CaseCase{"OtherCase", "SigFile", "SIGFILE", true},
                                         CaseCase{"OtherLetters", "Sigs", "Sig2", false},
                                         CaseCase{"PunctuationAroundTheLetters", "[@]^_`{", "[@]^_`{", true},
                                         // "[" and "{" lie 32 apart as "A" and "a" do, but are no letters.
                                         CaseCase{"NoLetterPairsBy32", "[", "{", false},
                                         // Windows-1252's "Ä" and "ä": letters of a code page, not of ASCII.
                                         CaseCase{"EightBitLettersKeepTheirCase", "\xC4", "\xE4", false},
                                         CaseCase{"UpperAndLowerEnd", "AZ", "az", true},
                                         CaseCase{"JustOutside", "@[", "`{", false}),
                         [](const testing::TestParamInfo<CaseCase>& info) { return std::string(info.param.name); });

}  // namespace
