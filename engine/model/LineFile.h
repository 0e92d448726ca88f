// Reading and writing line files: 8-bit text, lines ended by the platform's line ends, Ctrl-Z as the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/File.h"
#include "platform/LineEnds.h"

namespace engine {

// The comment lines from some point of a file to its end.
struct CommentTally {
    std::uint64_t commentLines = 0;
    bool textAfterLastComment = false;  // a line that is not empty follows the last comment line
};

// Finding the line starts of a buffer in one scan, a block of bytes at a time where the processor has vector
// instructions: a comment line starts with ";", and what starts a line depends only on the two bytes before it.
namespace line_scan {

// The same answers from each; the fastest that the processor has is chosen at run time.
enum class Kind {
    kPlain,  // one byte at a time, on any processor
    kSse2,   // sixteen bytes at a time
    kAvx2,   // 4 KiB at a time, counted in the vector registers
};

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

struct Result {
    std::uint64_t commentStarts = 0;       // the comment lines that start in the part passed
    std::size_t end = 0;                   // where the scan stopped: past the limit-th ";", or the end of the range
    std::size_t lastCommentStart = kNone;  // positions in data, of the part passed
    std::size_t lastTextStart = kNone;     // the start of the last line that is not empty
};

// Whether this processor runs kind.
bool Supported(Kind kind);
// The best kind this processor runs.
Kind FastestKind();

// Passes over data[from, size) until the limit-th comment start. before holds the two bytes ahead of data[0].
Result Scan(const char* data, std::size_t from, std::size_t size, const char (&before)[2], platform::LineRules rules,
            std::uint64_t limit, Kind kind);

}  // namespace line_scan

enum class LineEnd { kNone, kCrLf, kCr, kLf };

// What ReadLine passed of a line beside the characters it keeps.
struct LinePlace {
    std::uint64_t offset = 0;     // of its first byte in the file
    std::uint64_t length = 0;     // all of its bytes, without its line end
    std::uint64_t lineFeeds = 0;  // line feeds in it, which these rules end no line at
    LineEnd end = LineEnd::kNone;
};

// Streams the lines of an open file through a fixed buffer, so memory stays flat for any file size. A UTF-8
// byte-order mark at the start of the file is no part of its first line: editors save one in front of any line.
class LineReader {
public:
    explicit LineReader(platform::File file, platform::LineRules rules = platform::TextLineRules(),
                        line_scan::Kind scan = line_scan::FastestKind());

    // True at the physical end of the data or at a Ctrl-Z.
    bool AtEnd();
    // The next line, at most keep characters of it; the rest of the line is skipped. At the end: an empty line.
    std::string ReadLine(std::size_t keep);
    // The same, and what it passed goes to place.
    std::string ReadLine(std::size_t keep, LinePlace& place);
    // Passes over the lines up to and including the count-th comment line; false when the end came first.
    // The lines in between cost no call each: whole buffers are passed by the line-start scan, and a skip from
    // where the last count started goes straight to the last place that count marked before its target.
    bool SkipCommentLines(std::uint64_t count);
    // Passes over the rest of the file, counting its comment lines the same way and marking places on the way.
    CommentTally CountCommentLines();
    // Starts again at the first line.
    bool Rewind();
    // The error number of the first read that failed, which ended the lines early, or 0.
    platform::ErrorNumber ReadError() const { return file_.ReadError(); }
    void Close() { file_.Close(); }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;
    // Marks of a count kept at most: a fixed few KiB whatever the size of the file, at most 1/256 of it passed
    // again by a skip that starts at one.
    static constexpr std::size_t kMarks = 512;
    static constexpr std::uint64_t kNoCount = static_cast<std::uint64_t>(-1);
    static constexpr char kCarriageReturn = '\r';
    static constexpr char kLineFeed = '\n';
    static constexpr char kEndOfFile = '\x1a';

    // A buffer's start that a count passed: where it is, the comment lines before it, and the two bytes ahead.
    struct Mark {
        std::uint64_t offset;
        std::uint64_t commentsBefore;
        char before[2];
    };

    bool Fill();
    void SkipByteOrderMark();
    void MarkBuffer(std::uint64_t commentsBefore, std::uint64_t& buffers);
    // Moves to the last mark before the count-th comment line when the skip starts where the count did.
    void JumpToMark(std::uint64_t& count);
    // Where the line that starts at position_ ends in the buffer, or length_ when it goes on past it.
    std::size_t FindLineEnd() const;
    line_scan::Result ScanBuffer(std::uint64_t limit) const;

    platform::File file_;
    platform::LineRules rules_;
    line_scan::Kind scan_;
    std::unique_ptr<char[]> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    std::uint64_t bufferOffset_ = 0;  // of buffer_[0] in the file
    std::vector<Mark> marks_;         // of the last count, evenly spread: one every markStride_ buffers
    std::uint64_t markStride_ = 1;
    std::uint64_t countStart_ = kNoCount;
    bool sawEndOfFile_ = false;  // a Ctrl-Z or the end of the data has been buffered; nothing follows length_
    // The two bytes ahead of buffer_[0], which tell whether a byte there starts a line; a line end at the start.
    char before_[2] = {kCarriageReturn, kLineFeed};
};

// Writes lines, each followed by the platform's line end, and keeps the first failure.
class LineWriter {
public:
    explicit LineWriter(platform::File file, platform::LineRules rules = platform::TextLineRules());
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
    std::string_view lineEnd_;
    std::string pending_;
    platform::ErrorNumber firstError_ = platform::kNoError;
};

// A comment line starts with ";"; an empty line is none.
inline bool IsCommentLine(std::string_view line) { return !line.empty() && line.front() == ';'; }

}  // namespace engine
