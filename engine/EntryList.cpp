// One walk over the body: each comment line's attributes, and an FNV-1a hash of every line and of Sigs.
#include "engine/EntryList.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// Attributes of several dates stay well within this; a signature line is cut at 81 anyway.
constexpr std::size_t kBodyLineKeep = 1024;
constexpr std::uint64_t kFnvOffset = 14695981039346656037u;
constexpr std::uint64_t kFnvPrime = 1099511628211u;

void Mix(std::uint64_t& hash, std::string_view bytes) {
    for (char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    }
}

}  // namespace

EntryList ReadEntryList(LineReader& input, std::int32_t sigs) {
    EntryList list;
    std::uint64_t hash = kFnvOffset;
    Mix(hash, std::to_string(sigs));
    bool textAfterLastComment = false;
    std::uint64_t commentLines = 0;
    while (!input.AtEnd()) {
        const std::string line = input.ReadLine(kBodyLineKeep);
        Mix(hash, line);
        Mix(hash, "\r");
        if (IsCommentLine(line)) {
            ++commentLines;
            textAfterLastComment = false;
            list.entries.push_back({commentLines, ParseAttributes(line).attributes});
        } else if (!line.empty()) {
            textAfterLastComment = commentLines > 0;
        }
    }
    // The last comment line opens an entry only when text follows it.
    if (!list.entries.empty() && !textAfterLastComment) {
        list.entries.pop_back();
    }
    const std::uint64_t choices = sigs < 0 ? list.entries.size() : std::max<std::uint64_t>(sigs, 1);
    if (list.entries.size() > choices) {
        list.entries.resize(choices);
    }
    list.fingerprint = hash;
    return list;
}

}  // namespace engine
