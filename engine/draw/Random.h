// The signature engine's random generators: today's 32-bit linear congruential state reseeded from the clock, and
// the generator of the attribute-aware draws, seeded once per program from the system's random source.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    void Reseed(std::uint32_t millisecondsSinceMidnight) { state_ = millisecondsSinceMidnight; }

    // A number in [0, range); range 0 gives 0.
    std::uint32_t Draw(std::uint32_t range) {
        state_ = state_ * kMultiplier + 1;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * range) >> 32);
    }

    std::uint32_t State() const { return state_; }

private:
    // 134775813 (0x08088405), with the increment 1 and the draw from the upper 32 bits, is the generator of Borland's
    // Pascal and Delphi run time (RandSeed): kept so that a clock value draws the entry it always drew, which the
    // tests hold to known sequences.
    static constexpr std::uint32_t kMultiplier = 134775813;
    std::uint32_t state_ = 0;
};

// SplitMix64: a full 64-bit period and no state a seed can spoil, so any 64 bits of the system's source will do.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // A number in [0, range) with every value equally likely (the few top values that would favour some are
    // drawn again); range 0 gives 0.
    std::uint64_t Draw(std::uint64_t range) {
        if (range == 0) {
            return 0;
        }
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
        std::uint64_t value;
        do {
            value = Next();
        } while (value >= limit);
        return value % range;
    }

private:
    std::uint64_t state_;
};

}  // namespace engine
