// The reservoirs of the weighted draw and the assignment over what they keep.
#include "engine/draw/WeightedDraw.h"

#include <algorithm>
#include <cassert>
#include <functional>

namespace engine {
namespace {

// The natural logarithm of n / 2^53 for n in [1, 2^53], without the mathematics library (a program of its own
// would otherwise load it at every start): n = m 2^e with m in [sqrt(1/2), sqrt(2)), and ln m = 2 atanh(s) with
// s = (m - 1) / (m + 1), |s| < 0.172, summed to well below the double's own rounding.
double LogOfFraction(std::uint64_t n) {
    constexpr double kLn2 = 0.6931471805599453094;
    constexpr double kSqrt2 = 1.4142135623730950488;
    int e = 63 - __builtin_clzll(n);
    double m = static_cast<double>(n) / static_cast<double>(std::uint64_t{1} << e);
    if (m >= kSqrt2) {
        m /= 2;
        ++e;
    }
    const double s = (m - 1) / (m + 1);
    const double s2 = s * s;
    double sum = 0;
    for (int k = 21; k >= 1; k -= 2) {
        sum = sum * s2 + 1.0 / k;
    }
    return 2 * s * sum + (e - 53) * kLn2;
}

bool Holds(const std::vector<std::uint64_t>& numbers, std::uint64_t number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

}  // namespace

void WeightedDraw::Reservoir::Offer(double key, std::uint64_t number) {
    offered = true;
    if (kept.size() == kKept && key <= kept.back().key) {
        return;
    }
    if (kept.size() == kKept) {
        kept.pop_back();
    }
    kept.insert(std::upper_bound(kept.begin(), kept.end(), key, [](double k, const Kept& e) { return k > e.key; }),
                {key, number});
}

WeightedDraw::WeightedDraw(std::vector<int> targets, MonthDay today, SeededRandom& random)
    : today_(today), random_(random) {
    for (const int number : targets) {
        targets_.push_back({number, {}, {}});
    }
}

double WeightedDraw::Key(std::uint32_t weight) {
    // 53 random bits as a number in (0, 1]: its logarithm is finite.
    return LogOfFraction((random_.Next() >> 11) + 1) / weight;
}

void WeightedDraw::Offer(std::uint64_t number, const EntryAttributes& attributes) {
    if (attributes.weight == 0) {
        return;
    }
    for (TargetDraw& target : targets_) {
        if (attributes.target != kEveryTarget && attributes.target != target.number) {
            continue;
        }
        if (attributes.dates.empty()) {
            target.undated.Offer(Key(attributes.weight), number);
        } else if (IsOnDay(attributes, today_)) {
            target.dated.Offer(Key(attributes.weight), number);
        }
    }
}

std::size_t WeightedDraw::MostWithTheirOwn(std::size_t first, std::vector<std::uint64_t>& taken) const {
    // A matching of the targets to entries by augmenting paths: owner holds each entry taken and its target.
    std::vector<std::pair<std::uint64_t, std::size_t>> owner;
    const auto ownerOf = [&owner](std::uint64_t number) {
        std::size_t at = 0;
        while (at < owner.size() && owner[at].first != number) {
            ++at;
        }
        return at;
    };
    std::function<bool(std::size_t, std::vector<std::uint64_t>&)> place = [&](std::size_t target,
                                                                              std::vector<std::uint64_t>& seen) {
        for (const Kept& candidate : targets_[target].Candidates()) {
            if (Holds(taken, candidate.number) || Holds(seen, candidate.number)) {
                continue;
            }
            seen.push_back(candidate.number);
            // An index, not a reference: the deeper places may add to owner.
            const std::size_t at = ownerOf(candidate.number);
            if (at == owner.size()) {
                owner.push_back({candidate.number, target});
                return true;
            }
            if (place(owner[at].second, seen)) {
                owner[at].second = target;
                return true;
            }
        }
        return false;
    };
    // Each target placed once, in turn: one that finds no path now finds none later either (Kuhn's matching).
    std::size_t placed = 0;
    for (std::size_t target = first; target < targets_.size(); ++target) {
        std::vector<std::uint64_t> seen;
        placed += place(target, seen) ? 1 : 0;
    }
    return placed;
}

std::vector<std::uint64_t> WeightedDraw::Assign(const std::vector<std::uint64_t>& avoid) const {
    assert(targets_.size() + avoid.size() <= kKept);
    std::vector<std::uint64_t> taken = avoid, chosen;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const std::vector<Kept>& candidates = targets_[i].Candidates();
        // The first candidate, in the order of the keys, that leaves the most of the later targets one of their
        // own; all of them, where that can be, is known before every candidate is tried.
        const std::size_t later = static_cast<std::size_t>(
            std::count_if(targets_.begin() + static_cast<std::ptrdiff_t>(i) + 1, targets_.end(),
                          [](const TargetDraw& target) { return !target.Candidates().empty(); }));
        std::uint64_t entry = 0;
        std::size_t mostLeft = 0;
        for (const Kept& candidate : candidates) {
            if (Holds(taken, candidate.number)) {
                continue;
            }
            taken.push_back(candidate.number);
            const std::size_t left = MostWithTheirOwn(i + 1, taken);
            taken.pop_back();
            if (entry == 0 || left > mostLeft) {
                entry = candidate.number;
                mostLeft = left;
            }
            if (mostLeft == later) {
                break;
            }
        }
        if (entry == 0 && !candidates.empty()) {
            entry = candidates.front().number;
        }
        chosen.push_back(entry);
        if (entry != 0) {
            taken.push_back(entry);
        }
    }
    return chosen;
}

}  // namespace engine
