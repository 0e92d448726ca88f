// The attributes of an entry's comment line: what each spelling gives, what is not understood, and the days.
#include "engine/model/EntryAttributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::kEveryTarget;
using engine::ParseAttributes;

struct ParseCase {
    const char* name;
    std::string line;
    std::uint32_t weight;
    int target;
    std::size_t dateRanges;
    std::size_t known;
    std::size_t problems;
};

class Attributes : public testing::TestWithParam<ParseCase> {};

TEST_P(Attributes, ReadAsTheSettingsPageSays) {
    const engine::ParsedAttributes parsed = ParseAttributes(GetParam().line);
    EXPECT_EQ(parsed.attributes.weight, GetParam().weight);
    EXPECT_EQ(parsed.attributes.target, GetParam().target);
    EXPECT_EQ(parsed.attributes.dates.size(), GetParam().dateRanges);
    EXPECT_EQ(parsed.known.size(), GetParam().known);
    EXPECT_EQ(parsed.problems.size(), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Attributes,
    testing::Values(ParseCase{"Bare", ";", 1, kEveryTarget, 0, 0, 0},
                    ParseCase{"FreeTextIsNoAttribute", "; a remark, and more", 1, kEveryTarget, 0, 0, 0},
                    ParseCase{"All", ";weight=3\tdates=12-24..12-26,01-01 for=2", 3, 2, 2, 3, 0},
                    ParseCase{"NamesInAnyCase", "; WEIGHT=0 For=1", 0, 1, 0, 2, 0},
                    ParseCase{"WeightTooLarge", "; weight=10001", 1, kEveryTarget, 0, 0, 1},
                    ParseCase{"WeightNotANumber", "; weight=-1 weight= weight=2x", 1, kEveryTarget, 0, 0, 3},
                    ParseCase{"NoSuchDay", "; dates=02-30 dates=13-01 dates=1-1 dates=12-24.. dates=", 1, kEveryTarget,
                              0, 0, 5},
                    ParseCase{"NinthTarget", "; for=9", 1, 9, 0, 1, 0},
                    ParseCase{"NoTenthTarget", "; for=10 for=0 for=both", 1, kEveryTarget, 0, 0, 3},
                    ParseCase{"UnknownName", "; wieght=2 see=http://example.com/?a=b", 1, kEveryTarget, 0, 0, 2}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

struct DayCase {
    std::string dates;
    int month;
    int day;
    bool on;
};

TEST(AttributeDays, RangesSingleDaysAndTheNewYear) {
    const std::vector<DayCase> cases = {
        {"12-24..12-26", 12, 24, true},  {"12-24..12-26", 12, 26, true},  {"12-24..12-26", 12, 27, false},
        {"12-24..12-26", 12, 23, false}, {"12-30..01-02", 12, 31, true},  {"12-30..01-02", 1, 2, true},
        {"12-30..01-02", 1, 3, false},   {"12-30..01-02", 12, 29, false}, {"03-01,05-01", 5, 1, true},
        {"03-01,05-01", 4, 1, false},    {"02-29", 2, 29, true},          {"02-29", 3, 1, false},
    };
    for (const DayCase& c : cases) {
        const engine::ParsedAttributes parsed = ParseAttributes("; dates=" + c.dates);
        EXPECT_EQ(engine::IsOnDay(parsed.attributes, {c.month, c.day}), c.on)
            << c.dates << " on " << c.month << "-" << c.day;
    }
    EXPECT_TRUE(engine::IsOnDay(ParseAttributes(";").attributes, {7, 7}));
}

}  // namespace
