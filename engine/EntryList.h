// The entries of a [Body] section with their attributes, and a fingerprint of them that notices any edit.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/EntryAttributes.h"
#include "engine/LineFile.h"

namespace engine {

struct Entry {
    std::uint64_t number;  // k: the entry after the k-th comment line of the body
    EntryAttributes attributes;
};

struct EntryList {
    std::vector<Entry> entries;
    std::uint64_t fingerprint = 0;
};

// Reads the body from the line after its [Body] section line to the end: the entries to choose among, 1 to Sigs
// of those the file holds (every one with a negative Sigs, entry 1 with Sigs 0), as the writer counts them.
EntryList ReadEntryList(LineReader& input, std::int32_t sigs);

}  // namespace engine
