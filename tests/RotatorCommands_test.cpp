// The rotator's commands apart from its windows: the entry keys read again, the rotation interval and the viewer's
// line breaks.
#include "commands/RotatorCommands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "support/TempDir.h"

namespace {

// An Orvo.ini that cannot be read at the moment of a rotation (gone while an editor saves it) is no change of
// Sigs: the drawn range stays what it was, and a file that reads again gives its new values.
TEST(ReadEntryKeysAgain, KeepsTheValuesItHadWhileTheSettingsFileCannotBeRead) {
    testing_support::TempDir dir;
    commands::StartSettings start;
    start.settingsPath = dir.Path("Orvo.ini");
    start.settings.Sigs = 3;
    start.settings.Rev = true;

    commands::ReadEntryKeysAgain(start);
    EXPECT_EQ(start.settings.Sigs, 3);
    EXPECT_TRUE(start.settings.Rev);

    dir.Write("Orvo.ini", "[Files]\r\nSigs=5\r\nRev=0\r\n");
    commands::ReadEntryKeysAgain(start);
    EXPECT_EQ(start.settings.Sigs, 5);
    EXPECT_FALSE(start.settings.Rev);
}

struct IntervalCase {
    std::int32_t minutes;
    std::uint32_t milliseconds;
};

class RotationInterval : public testing::TestWithParam<IntervalCase> {};

TEST_P(RotationInterval, IsTimeMinutesClampedToWhatFitsIn32Bits) {
    EXPECT_EQ(commands::RotationInterval(GetParam().minutes), GetParam().milliseconds);
}

INSTANTIATE_TEST_SUITE_P(Minutes, RotationInterval,
                         testing::Values(IntervalCase{30, 1800000u}, IntervalCase{0, 0u}, IntervalCase{-1, 0u},
                                         IntervalCase{std::numeric_limits<std::int32_t>::min(), 0u},
                                         IntervalCase{71582, 71582u * 60000u}, IntervalCase{71583, 71582u * 60000u},
                                         IntervalCase{std::numeric_limits<std::int32_t>::max(), 71582u * 60000u}));

struct LineBreakCase {
    const char* text;
    const char* lineBreak;
    const char* uniform;
};

class UniformLineBreaks : public testing::TestWithParam<LineBreakCase> {};

TEST_P(UniformLineBreaks, EveryKindOfLineEndBecomesOne) {
    EXPECT_EQ(commands::UniformLineBreaks(GetParam().text, GetParam().lineBreak), GetParam().uniform);
}

INSTANTIATE_TEST_SUITE_P(Texts, UniformLineBreaks,
                         testing::Values(LineBreakCase{"a\r\nb\rc\nd", "\r\n", "a\r\nb\r\nc\r\nd"},
                                         LineBreakCase{"a\r\nb\rc\nd", "\n", "a\nb\nc\nd"},
                                         LineBreakCase{"\n\r", "\r\n",
                                                       "\r\n\r\n"},  // a line feed before a carriage return is two ends
                                         LineBreakCase{"\r\r\n\n", "\n", "\n\n\n"}, LineBreakCase{"", "\n", ""},
                                         LineBreakCase{"no end", "\n", "no end"}));

}  // namespace
