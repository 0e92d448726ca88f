// A mail client's settings file read line by line within fixed bounds (or split into lines in memory), so that a huge
// or broken file costs the check a bounded time and memory; the file is only ever opened for reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ErrorNumber.h"

namespace mailcheck {

// More than any client's settings file holds; a larger one is read this far.
constexpr std::uint64_t kMostBytes = 256ull << 20;
// Longer lines reach the reader cut to this length.
constexpr std::size_t kMostLineBytes = 64u << 10;

// What one client's reading may cost at most, whatever its files hold: files opened, lines and bytes read (a
// sourced file read again counts again), time, and the bytes a reader keeps of what it read. Once one is spent the
// reading stops, and Why() names the bound.
class ReadBudget {
public:
    static constexpr std::size_t kMostFiles = 256;
    static constexpr std::uint64_t kMostLines = 4'000'000;
    static constexpr std::uint64_t kMostTotalBytes = 512ull << 20;
    static constexpr std::uint64_t kMostKeptBytes = 32ull << 20;
    static constexpr int kMostSeconds = 20;

    ReadBudget();
    // False, and spent, when no further file may be opened.
    bool OpenFile();
    // One line, and bytes read; false once the reading has to stop (the clock is read at each).
    bool TakeLine();
    bool TakeBytes(std::size_t bytes);
    // Bytes a reader keeps; false (and nothing kept) once it has kept its most.
    bool Keep(std::size_t bytes);
    bool Spent() const { return !why_.empty(); }
    const std::string& Why() const { return why_; }

private:
    void Spend(std::string_view bound);

    std::size_t files_ = 0;
    std::uint64_t lines_ = 0;
    std::uint64_t bytes_ = 0;
    std::uint64_t kept_ = 0;
    std::int64_t deadline_ = 0;  // steady clock, milliseconds
    std::string why_;
};

struct FileRead {
    platform::ErrorNumber error = platform::kNoError;  // the open or a read failed
    bool cut = false;                                  // the file is longer than kMostBytes
};

// Hands the file at path to onPiece piece by piece, as far as budget (where one is given) allows, and stops where
// onPiece returns false: a file it stops in counts as cut.
FileRead ReadPieces(const std::string& path, const std::function<bool(std::string_view piece)>& onPiece,
                    std::uint64_t mostBytes = kMostBytes, ReadBudget* budget = nullptr);

// Hands each line of the file at path (its line end dropped, numbered from 1) to onLine, as far as budget (where
// one is given) allows: a file it stops in counts as cut.
FileRead ReadLines(const std::string& path,
                   const std::function<void(std::string_view line, std::size_t number)>& onLine,
                   std::uint64_t mostBytes = kMostBytes, ReadBudget* budget = nullptr);

// One line of a client's file held in memory (the setup's edits), split as ReadLines splits a file: a line feed
// ends it, and a carriage return before that belongs to its line end.
struct ClientLine {
    std::size_t start = 0;  // its first byte
    std::size_t end = 0;    // where its line end (CRLF or LF) begins
    std::size_t next = 0;   // the first byte of the next line (the size of the text after the last)
    std::string_view text;
};
std::vector<ClientLine> SplitClientLines(std::string_view contents);

// The line end of contents: CRLF where its first line has one, else LF.
std::string LineEndOf(std::string_view contents);

}  // namespace mailcheck
