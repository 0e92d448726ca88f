// Fuzzes the streaming line reader against the line rules, and holds it to its memory bound on large files.
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "LineModel.h"
#include "engine/model/LineFile.h"

namespace {

using fuzzing::Require;

// The reader's own buffer and the marks of a count (512 of 24 bytes); what it may hold beyond that is the line it is
// keeping.
constexpr std::int64_t kReaderBuffer = 64 * 1024 + 512 * 24;
// A string that grows to keep characters may reserve twice that; the rest is the allocator's rounding.
constexpr std::int64_t kStringSlack = 1024;
constexpr std::array<std::size_t, 6> kKeeps{0, 1, 10, 81, 120, 1000};
// The input is one piece of a file that repeats it, so that small inputs make files past the reader's buffer.
constexpr unsigned kMaxRepeats = 64;

// The allocator calls its hooks as plain functions, so what they count lives here, one count per thread.
struct HeapCount {
    bool on = false;
    std::int64_t live = 0;
    std::int64_t peak = 0;
};
thread_local HeapCount heap;

void OnAllocate(const volatile void*, std::size_t size) {
    if (heap.on) {
        heap.live += static_cast<std::int64_t>(size);
        heap.peak = std::max(heap.peak, heap.live);
    }
}

void OnFree(const volatile void* block) {
    if (heap.on && block) {
        heap.live -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(block)));
    }
}

// The order of calls comes from the input, so that the fuzzer steers it too.
class Steps {
public:
    explicit Steps(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Next(std::uint32_t range) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % range;
    }

private:
    std::uint32_t state_;
};

// Where the model stands: the index of the next line.
struct Model {
    std::vector<std::string> lines;
    std::size_t next = 0;

    bool AtEnd() const { return next == lines.size(); }
    bool SkipCommentLines(std::uint64_t count) {
        for (; count > 0; --count) {
            do {
                if (AtEnd()) return false;
            } while (!fuzzing::ModelIsComment(lines[next++]));
        }
        return true;
    }
    engine::CommentTally CountCommentLines() {
        engine::CommentTally tally;
        for (; !AtEnd(); ++next) {
            if (fuzzing::ModelIsComment(lines[next])) {
                ++tally.commentLines;
                tally.textAfterLastComment = false;
            } else if (!lines[next].empty() && tally.commentLines > 0) {
                tally.textAfterLastComment = true;
            }
        }
        return tally;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) {
        return 0;
    }
    const unsigned repeats = 1 + data[0] % kMaxRepeats;
    Steps steps(static_cast<std::uint32_t>(data[1] | data[2] << 8 | data[3] << 16 | data[4] << 24));
    std::string bytes;
    for (unsigned i = 0; i < repeats; ++i) {
        bytes.append(fuzzing::AsText(data + 5, size - 5));
    }
    const std::string path = fuzzing::Folder().Path("in.txt");
    fuzzing::Folder().Write("in.txt", bytes);
    // Both rule sets and both scans, as the input picks.
    const platform::LineRules rules =
        data[0] / kMaxRepeats % 2 ? platform::kPosixLineRules : platform::kWindowsLineRules;
    const engine::line_scan::Kind scan =
        data[0] / kMaxRepeats / 2 % 2 ? engine::line_scan::Kind::kPlain : engine::line_scan::FastestKind();
    Model model{fuzzing::ModelLines(bytes, rules)};
    const std::size_t stepCount = model.lines.size() * 2 + 8;
    bool rewound = false;

    // From here on every allocation is the reader's: the comparisons below allocate nothing.
    heap = HeapCount{true};
    std::size_t keptMost = 0;
    {
        engine::LineReader reader(fuzzing::OpenExisting(path), rules, scan);
        for (std::size_t step = 0; step < stepCount; ++step) {
            std::uint32_t kind = steps.Next(16);
            if (kind < 10) {
                const std::size_t keep = kKeeps[steps.Next(kKeeps.size())];
                keptMost = std::max(keptMost, keep);
                std::string line = reader.ReadLine(keep);
                Require(line.size() <= keep, "a line keeps at most keep characters");
                std::string_view expected = model.AtEnd() ? std::string_view() : model.lines[model.next++];
                Require(line == expected.substr(0, keep), "ReadLine gives the line the rules give");
            } else if (kind < 14) {
                const std::uint64_t count = 1 + steps.Next(3);
                Require(reader.SkipCommentLines(count) == model.SkipCommentLines(count),
                        "SkipCommentLines finds the end where the rules do");
            } else if (kind < 15) {
                const engine::CommentTally counted = reader.CountCommentLines();
                const engine::CommentTally expected = model.CountCommentLines();
                Require(counted.commentLines == expected.commentLines &&
                            counted.textAfterLastComment == expected.textAfterLastComment,
                        "CountCommentLines counts what the rules give");
            } else if (rewound) {
                Require(reader.AtEnd() == model.AtEnd(), "AtEnd is true exactly after the last line");
            } else {
                Require(reader.Rewind(), "a file rewinds");
                model.next = 0;
                rewound = true;
            }
            Require(reader.AtEnd() == model.AtEnd(), "AtEnd is true exactly after the last line");
        }
    }
    heap.on = false;
    const std::int64_t bound = kReaderBuffer + 2 * static_cast<std::int64_t>(keptMost) + kStringSlack;
    Require(heap.peak <= bound, "the reader holds no more than its buffer and the line it keeps");
    return 0;
}
