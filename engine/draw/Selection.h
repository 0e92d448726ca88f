// Which entry a pass copies when a Draw key asks for more than today's draw: weights, dates, sets per target, no
// repeats, and the targets of one write with different entries.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/DrawState.h"
#include "engine/draw/Random.h"
#include "engine/model/EntryList.h"
#include "engine/model/LineFile.h"

namespace engine {

enum class DrawKind {
    kClassic,   // no Draw key: today's draw, reseeded from the clock, attributes not read
    kWeighted,  // Draw=Weighted: a fresh draw each time that honours the attributes
    kShuffle,   // Draw=Shuffle: the same, and every entry comes once before any comes again
};

constexpr std::string_view kDrawKey = "Draw";
constexpr std::string_view kDrawWeighted = "Weighted";
constexpr std::string_view kDrawShuffle = "Shuffle";

// The kind a Draw value names, in any letter case; an empty value is today's draw, an unknown one nothing.
std::optional<DrawKind> ParseDrawKind(std::string_view value);

// Where the selection takes its randomness and its calendar from.
struct SelectionSources {
    std::function<std::uint64_t()> seed;
    std::function<MonthDay()> today;
};

class Selection {
public:
    // An unknown Draw value keeps today's draw, as the file did before the key existed.
    Selection(const std::string& drawValue, std::string statePath, SelectionSources sources);

    bool Active() const { return kind_ != DrawKind::kClassic; }
    // A new write: its targets no longer avoid the entries of an earlier write.
    void BeginWrite() { chosenInWrite_.clear(); }
    // The numbers of the entries to copy into targets (1 to kTargetCount), one each, drawn over one walk of input
    // from its first line to its end, with Sigs as the file sets it: the targets get different entries, and none
    // of those the write's earlier targets received, wherever the entries allow; 0 where none is to be drawn.
    // Weighted keeps a few entries a target whatever the file's size; Shuffle's round counts them all.
    std::vector<std::uint64_t> Choose(LineReader& input, std::int32_t sigs, const std::vector<int>& targets);

private:
    // Shuffle's draw for target among the entries of list.
    std::uint64_t ChooseFromRound(const EntryList& list, int target);
    // Among the weights, an index drawn in proportion; the weights sum to more than 0.
    std::size_t DrawIndex(const std::vector<std::uint64_t>& weights);
    // The entry drawn from what is left of the round, which it then counts; avoid: the other targets' entries.
    std::uint64_t DrawFromRound(Round& round, std::uint64_t fingerprint, const std::vector<const Entry*>& candidates,
                                const std::vector<std::uint64_t>& avoid);

    DrawKind kind_;
    std::string statePath_;
    SelectionSources sources_;
    std::optional<SeededRandom> random_;        // seeded at the first draw that needs it, once per program
    std::vector<std::uint64_t> chosenInWrite_;  // by the targets of this write so far
};

}  // namespace engine
