// The signature engine's random generator: a 32-bit linear congruential state, reseeded from the clock.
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

}  // namespace engine
