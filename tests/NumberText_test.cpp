// Settings numbers: which texts are numbers and what they are worth.
#include "engine/model/NumberText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct NumberCase {
    std::string text;
    std::optional<std::int32_t> value;
};

class ParseNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumber, FollowsTheConversionRules) { EXPECT_EQ(engine::ParseNumber(GetParam().text), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumber,
    testing::Values(NumberCase{"30", 30}, NumberCase{"+7", 7}, NumberCase{"-1", -1}, NumberCase{"   42", 42},
                    NumberCase{"0x10", 16}, NumberCase{"0X10", 16}, NumberCase{"$10", 16}, NumberCase{"$ff", 255},
                    NumberCase{"$FFFFFFFF", -1}, NumberCase{"$80000000", INT32_MIN},
                    NumberCase{"0x7fffffff", INT32_MAX}, NumberCase{"2147483647", INT32_MAX},
                    NumberCase{"-2147483648", INT32_MIN}, NumberCase{"2147483648", std::nullopt},
                    NumberCase{"-2147483649", std::nullopt}, NumberCase{"$100000000", std::nullopt},
                    NumberCase{"$", std::nullopt}, NumberCase{"0x", std::nullopt}, NumberCase{"0", 0},
                    NumberCase{"00", 0}, NumberCase{"-$1", std::nullopt}, NumberCase{"+$1", std::nullopt},
                    NumberCase{"10abc", std::nullopt}, NumberCase{"", std::nullopt}, NumberCase{"12 ", std::nullopt},
                    NumberCase{"yes", std::nullopt}, NumberCase{"- 1", std::nullopt}, NumberCase{"+", std::nullopt},
                    NumberCase{"\t5", std::nullopt}, NumberCase{" $1F", 31}, NumberCase{"0x 1", std::nullopt},
                    NumberCase{"0000000000012", 12}, NumberCase{"$000000001", std::nullopt}));

}  // namespace
