// The generator against values computed independently of this code.
#include "engine/draw/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

struct KnownAnswer {
    std::uint32_t seed;
    std::uint32_t range;
    std::array<std::uint32_t, 3> draws;
    std::uint32_t lastState;
};

constexpr std::array<KnownAnswer, 5> kKnownAnswers{{
    {0, 10, {0, 0, 8}, 3698175007u},
    {1, 10, {0, 8, 2}, 870078620u},
    {12345678, 100000, {62613, 52112, 10665}, 458069813u},
    {86399999, 4294967295u, {3106359291u, 4274149356u, 1451879329u}, 1451879330u},
    {43200000, 3, {1, 1, 2}, 3308462623u},
}};

TEST(Random, MatchesKnownAnswers) {
    for (const KnownAnswer& known : kKnownAnswers) {
        engine::Random random;
        random.Reseed(known.seed);
        for (std::uint32_t expected : known.draws) {
            EXPECT_EQ(random.Draw(known.range), expected) << "seed " << known.seed;
        }
        EXPECT_EQ(random.State(), known.lastState);
    }
}

TEST(Random, RangeZeroGivesZeroAndStillAdvances) {
    engine::Random random;
    random.Reseed(5);
    EXPECT_EQ(random.Draw(0), 0u);
    EXPECT_EQ(random.State(), 5u * 134775813u + 1u);
}

}  // namespace
