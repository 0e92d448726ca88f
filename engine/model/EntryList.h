// The entries a draw with a Draw key chooses among, with their attributes, and a fingerprint that notices any edit.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/EntryAttributes.h"

namespace engine {

struct Entry {
    std::uint64_t number;  // k: the entry after the k-th comment line of the body
    EntryAttributes attributes;
};

struct EntryList {
    std::vector<Entry> entries;
    std::uint64_t fingerprint = 0;
};

}  // namespace engine
