// A mail client's settings file read line by line within fixed bounds, so that a huge or broken file costs the
// check a bounded time and memory; the file is only ever opened for reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ErrorNumber.h"

namespace mailcheck {

// More than any client's settings file holds; a larger one is read this far.
constexpr std::uint64_t kMostBytes = 256ull << 20;
// Longer lines reach the reader cut to this length.
constexpr std::size_t kMostLineBytes = 64u << 10;

struct FileRead {
    platform::ErrorNumber error = platform::kNoError;  // the open or a read failed
    bool cut = false;                                  // the file is longer than kMostBytes
};

// Hands each line of the file at path (its line end dropped, numbered from 1) to onLine.
FileRead ReadLines(const std::string& path,
                   const std::function<void(std::string_view line, std::size_t number)>& onLine,
                   std::uint64_t mostBytes = kMostBytes);

}  // namespace mailcheck
