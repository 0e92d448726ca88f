// Reading and writing line files: 8-bit text, lines ended by a carriage return, Ctrl-Z as the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/File.h"

namespace engine {

// Streams the lines of an open file through a fixed buffer, so memory stays flat for any file size.
class LineReader {
public:
    explicit LineReader(platform::File file);

    // True at the physical end of the data or at a Ctrl-Z.
    bool AtEnd();
    // The next line, at most keep characters of it; the rest of the line is skipped. At the end: an empty line.
    std::string ReadLine(std::size_t keep);
    // Passes over the lines up to and including the count-th comment line; false when the end came first.
    // Only a ";" at the start of a line stops the search, so the lines in between cost no call each.
    bool SkipCommentLines(std::uint64_t count);
    // Starts again at the first line.
    bool Rewind();
    // The error number of the first read that failed, which ended the lines early, or 0.
    platform::ErrorNumber ReadError() const { return file_.ReadError(); }
    void Close() { file_.Close(); }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;
    static constexpr char kCarriageReturn = '\r';
    static constexpr char kLineFeed = '\n';
    static constexpr char kEndOfFile = '\x1a';
    static constexpr char kCommentMark = ';';

    bool Fill();
    void SkipLineFeed();

    platform::File file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool sawEndOfFile_ = false;  // a Ctrl-Z or the end of the data has been buffered; nothing follows length_
    // The two bytes ahead of buffer_[0], which tell whether a ";" there starts a line; a line end at the start.
    char before_[2] = {kCarriageReturn, kLineFeed};
};

// Writes lines, each followed by a carriage return and a line feed, and keeps the first failure.
class LineWriter {
public:
    explicit LineWriter(platform::File file);
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;
    // What was written reaches the file also on a way out that skips Close.
    ~LineWriter();

    void WriteLine(std::string_view text);
    // Closes the file; the error number of the first failed write or of the close, or 0.
    platform::ErrorNumber Close();
    // Writes out what is pending and hands the file back still open; error: the first failed write, or 0.
    platform::File TakeFile(platform::ErrorNumber& error);

private:
    static constexpr std::size_t kBufferSize = 16 * 1024;

    void Flush();

    platform::File file_;
    std::string pending_;
    platform::ErrorNumber firstError_ = platform::kNoError;
};

// A comment line starts with ";"; an empty line is none.
inline bool IsCommentLine(std::string_view line) { return !line.empty() && line.front() == ';'; }

}  // namespace engine
