// The candidates of a pass, the draw in proportion to the weights, and the round that keeps repeats away.
#include "engine/draw/Selection.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "engine/draw/WeightedDraw.h"
#include "engine/model/SettingsFile.h"
#include "platform/AsciiCase.h"
#include "platform/ProfileSyntax.h"

namespace engine {
namespace {

bool IsFor(const EntryAttributes& attributes, int target) {
    return attributes.target == kEveryTarget || attributes.target == target;
}

// The entries this target may receive today: on a day that some of them are dated for, those alone.
std::vector<const Entry*> Candidates(const EntryList& list, int target, MonthDay today) {
    std::vector<const Entry*> dated, undated;
    for (const Entry& entry : list.entries) {
        if (entry.attributes.weight == 0 || !IsFor(entry.attributes, target)) {
            continue;
        }
        if (entry.attributes.dates.empty()) {
            undated.push_back(&entry);
        } else if (IsOnDay(entry.attributes, today)) {
            dated.push_back(&entry);
        }
    }
    return dated.empty() ? undated : dated;
}

std::uint64_t Sum(const std::vector<std::uint64_t>& weights) {
    return std::accumulate(weights.begin(), weights.end(), std::uint64_t{0});
}

// Takes the entries of numbers out of the draw, one after the other; with onlyIfOthersLeft, each only when
// something else is left to draw.
void Avoid(std::vector<std::uint64_t>& weights, const std::vector<const Entry*>& candidates,
           const std::vector<std::uint64_t>& numbers, bool onlyIfOthersLeft = true) {
    for (const std::uint64_t number : numbers) {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (candidates[i]->number == number && (!onlyIfOthersLeft || Sum(weights) > weights[i])) {
                weights[i] = 0;
            }
        }
    }
}

std::vector<std::uint64_t> Weights(const std::vector<const Entry*>& candidates) {
    std::vector<std::uint64_t> weights;
    for (const Entry* entry : candidates) {
        weights.push_back(entry->attributes.weight);
    }
    return weights;
}

// Each entry's weight less the times it came in this round.
std::vector<std::uint64_t> Remaining(const Round& round, const std::vector<const Entry*>& candidates) {
    std::vector<std::uint64_t> weights;
    for (const Entry* entry : candidates) {
        auto found = round.drawn.find(entry->number);
        const std::uint32_t drawn = found == round.drawn.end() ? 0 : found->second;
        weights.push_back(entry->attributes.weight - std::min(drawn, entry->attributes.weight));
    }
    return weights;
}

}  // namespace

std::optional<DrawKind> ParseDrawKind(std::string_view value) {
    if (value.empty()) {
        return DrawKind::kClassic;
    }
    if (platform::SameName(value, kDrawWeighted)) {
        return DrawKind::kWeighted;
    }
    if (platform::SameName(value, kDrawShuffle)) {
        return DrawKind::kShuffle;
    }
    return std::nullopt;
}

Selection::Selection(const std::string& drawValue, std::string statePath, SelectionSources sources)
    : kind_(ParseDrawKind(drawValue).value_or(DrawKind::kClassic)),
      statePath_(std::move(statePath)),
      sources_(std::move(sources)) {}

std::vector<std::uint64_t> Selection::Choose(LineReader& input, std::int32_t sigs, const std::vector<int>& targets) {
    if (!random_) {
        random_.emplace(sources_.seed());
    }
    std::vector<std::uint64_t> chosen;
    if (kind_ == DrawKind::kShuffle) {
        const EntryList list = EntriesToDraw(ReadSettingsFile(input, sigs), sigs);
        for (const int target : targets) {
            chosen.push_back(ChooseFromRound(list, target));
        }
        return chosen;
    }
    // The weighted draw keeps no list of the entries: they pass it one by one.
    struct Offers final : SettingsFileVisitor {
        Offers(WeightedDraw& draw, std::int32_t sigs) : draw(draw), limit(DrawnEntryLimit(sigs)) {}
        void Line(std::uint64_t, const TextLine&, LineRole, const std::string&) override {}
        void Header(const HeaderText&) override {}
        void EntryRead(std::uint64_t k, const BodyEntry& entry) override {
            if (k <= limit) {
                draw.Offer(k, entry.attributes);
            }
        }
        WeightedDraw& draw;
        std::uint64_t limit;
    };
    WeightedDraw draw(targets, sources_.today(), *random_);
    Offers offers(draw, sigs);
    WalkSettingsFile(input, sigs, offers);
    chosen = draw.Assign(chosenInWrite_);
    chosenInWrite_.insert(chosenInWrite_.end(), chosen.begin(), chosen.end());
    return chosen;
}

std::uint64_t Selection::ChooseFromRound(const EntryList& list, int target) {
    const std::vector<const Entry*> candidates = Candidates(list, target, sources_.today());
    if (candidates.empty()) {
        return 0;
    }
    const std::vector<std::uint64_t>& avoid = chosenInWrite_;
    std::uint64_t chosen = 0;
    if (kind_ != DrawKind::kShuffle || !UpdateRound(statePath_, [&](Round& round) {
            chosen = DrawFromRound(round, list.fingerprint, candidates, avoid);
        })) {
        std::vector<std::uint64_t> weights = Weights(candidates);
        Avoid(weights, candidates, avoid);
        chosen = candidates[DrawIndex(weights)]->number;
    }
    chosenInWrite_.push_back(chosen);
    return chosen;
}

std::size_t Selection::DrawIndex(const std::vector<std::uint64_t>& weights) {
    std::uint64_t at = random_->Draw(Sum(weights));
    std::size_t index = 0;
    while (at >= weights[index]) {
        at -= weights[index++];
    }
    return index;
}

std::uint64_t Selection::DrawFromRound(Round& round, std::uint64_t fingerprint,
                                       const std::vector<const Entry*>& candidates,
                                       const std::vector<std::uint64_t>& avoid) {
    if (round.fingerprint != fingerprint) {
        round = Round{};
        round.fingerprint = fingerprint;
    }
    std::vector<std::uint64_t> weights = Remaining(round, candidates);
    Avoid(weights, candidates, avoid, false);
    if (Sum(weights) == 0) {
        // A new round for this target's entries, once nothing is left but the other targets' entries of this write.
        for (const Entry* entry : candidates) {
            round.drawn.erase(entry->number);
        }
        weights = Remaining(round, candidates);
        Avoid(weights, candidates, avoid, false);
    }
    // Nor does an entry come twice in a row, across a round's end, while another one can come.
    Avoid(weights, candidates, {round.last});
    if (Sum(weights) == 0) {
        // The other targets have every entry there is: as many of theirs as can be are still kept out.
        weights = Weights(candidates);
        Avoid(weights, candidates, avoid);
    }
    const std::uint64_t chosen = candidates[DrawIndex(weights)]->number;
    ++round.drawn[chosen];
    round.last = chosen;
    return chosen;
}

}  // namespace engine
