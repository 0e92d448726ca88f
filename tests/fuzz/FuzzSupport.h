// What every fuzz target shares: a folder for the files it makes, the line-file opens, and the invariant check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/File.h"
#include "support/TempDir.h"

namespace fuzzing {

// One folder for the fuzzer's whole run, removed with everything in it when the fuzzer exits.
const testing_support::TempDir& Folder();

// The line-file opens of the programs, on a path in Folder(); either must succeed there. A new file opens for
// reading and writing, as the converter's output beside "Orvo.ini" does.
platform::File OpenExisting(const std::string& path);
platform::File CreateNew(const std::string& path);

// An invariant of the code under test: a broken one stops the fuzzer, which keeps the input that broke it.
inline void Require(bool holds, const char* invariant) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", invariant);
        std::abort();
    }
}

// The input of one run as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing
