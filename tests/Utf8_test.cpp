// UTF-8 checks: what counts as UTF-8, and where a cut at a byte limit leaves only whole characters.
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case {
    const char* name;
    std::string text;
    bool utf8;
    std::size_t wholeLength;  // of text as a cut line
};

class Utf8Texts : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Texts, AreToldFromEightBitTextAndCutBetweenCharacters) {
    EXPECT_EQ(platform::IsUtf8(GetParam().text), GetParam().utf8);
    EXPECT_EQ(platform::WholeCharactersLength(GetParam().text), GetParam().wholeLength);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Texts,
                         testing::Values(Utf8Case{"Empty", "", true, 0}, Utf8Case{"Ascii", "plain text", true, 10},
                                         Utf8Case{"TwoBytes", "J\xC3\xBCrgen", true, 7},
                                         Utf8Case{"ThreeBytes", "5 \xE2\x82\xAC", true, 5},
                                         Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", true, 4},
                                         Utf8Case{"CutAfterTheLeadByte", "ab\xC3", false, 2},
                                         Utf8Case{"CutInsideThreeBytes", "ab\xE2\x82", false, 2},
                                         Utf8Case{"CutInsideFourBytes", "ab\xF0\x9F\x98", false, 2},
                                         Utf8Case{"EightBitLetter", "J\xFCrgen", false, 6},
                                         Utf8Case{"EightBitLetterAtTheEndLooksLikeALead", "caf\xE9", false, 3},
                                         Utf8Case{"EightBitBeforeTheEndKeepsTheWholeLine", "\xE9t\xE9", false, 3},
                                         Utf8Case{"LoneContinuation", "a\x80", false, 2},
                                         Utf8Case{"Overlong", "\xC0\xAF", false, 2},
                                         Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false, 3},
                                         Utf8Case{"Surrogate", "\xED\xA0\x80", false, 3},
                                         Utf8Case{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", false, 4}),
                         [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

}  // namespace
