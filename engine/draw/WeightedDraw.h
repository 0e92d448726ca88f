// The weighted draw of a write's targets in one pass over the entries and in constant memory, chosen as an
// assignment: each target its own entry wherever the entries allow one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/draw/Random.h"
#include "engine/model/EntryAttributes.h"

namespace engine {

// Each target keeps, of the entries it may receive, the few with the highest keys of a weighted sampling without
// replacement (key = log(u) / weight, u uniform in (0, 1], one u per target and entry). The first of them is a
// draw in proportion to the weights; the first of them outside any set of fewer than kKept entries is such a draw
// among the entries outside that set, which is all the assignment ever asks, so the few stand for every entry.
class WeightedDraw {
public:
    // Targets and entries of the write before this draw that it may have to avoid: at most kKept together.
    static constexpr std::size_t kKept = 18;

    // targets: their numbers (1 to kTargetCount), in the order they are drawn for.
    WeightedDraw(std::vector<int> targets, MonthDay today, SeededRandom& random);

    // An entry the draw may choose, in the order of the file.
    void Offer(std::uint64_t number, const EntryAttributes& attributes);

    // One entry for each target, 0 for one that may receive none. Target by target, each in proportion to the
    // weights among the entries not in avoid (the write's earlier targets') and not taken that leave the most later
    // targets one of their own (every one, where that can be); where none is left of those, among them all. So as
    // many targets as can have entries of their own have them, and only the others share.
    std::vector<std::uint64_t> Assign(const std::vector<std::uint64_t>& avoid) const;

private:
    struct Kept {
        double key;
        std::uint64_t number;
    };
    // The kept entries of one target and one kind of day, highest key first, and whether any was offered.
    struct Reservoir {
        std::vector<Kept> kept;
        bool offered = false;
        void Offer(double key, std::uint64_t number);
    };
    struct TargetDraw {
        int number;
        Reservoir dated;    // entries dated for today: where there are any, the target draws among them alone
        Reservoir undated;  // entries for every day
        const std::vector<Kept>& Candidates() const { return dated.offered ? dated.kept : undated.kept; }
    };

    double Key(std::uint32_t weight);
    // How many of the targets from first on can each have an entry of their own that is not in taken, at most.
    std::size_t MostWithTheirOwn(std::size_t first, std::vector<std::uint64_t>& taken) const;

    std::vector<TargetDraw> targets_;
    MonthDay today_;
    SeededRandom& random_;
};

}  // namespace engine
