// The attributes written after the ";" of the comment line that opens an entry: weight, dates and target.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/System.h"

namespace engine {

using platform::MonthDay;

// Days from first to last; a range whose last day comes before its first runs over the new year.
struct DateRange {
    MonthDay first;
    MonthDay last;
};

// No for= attribute: the entry may go to any target.
constexpr int kEveryTarget = 0;

struct EntryAttributes {
    std::uint32_t weight = 1;
    std::vector<DateRange> dates;  // empty: every day
    // kEveryTarget, or the one target for=N names: 1 for SigFile, 2 for Sig2File, 3 to 9 for Sig3File to Sig9File.
    int target = kEveryTarget;
};

// An attribute that is ignored: its name is not known, or its value is not understood.
struct AttributeProblem {
    std::string word;  // as written
    bool unknownName;
};

struct ParsedAttributes {
    EntryAttributes attributes;
    std::vector<std::string> known;  // the attributes that were read, as written
    std::vector<AttributeProblem> problems;
};

constexpr std::uint32_t kMaxWeight = 10000;

// Reads the words of a comment line after its ";". A word with "=" is an attribute; a word without one is free
// text, as every comment was before attributes existed.
ParsedAttributes ParseAttributes(std::string_view commentLine);

// True when day lies within one of the entry's dates, or the entry has none.
bool IsOnDay(const EntryAttributes& attributes, MonthDay day);

}  // namespace engine
