// The line rules shared by every program that reads or writes a line file.
#include "engine/LineFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#define ORVO_LINE_SCAN_SSE2 1
#endif

namespace engine {
namespace line_scan {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCommentMark = ';';

// The state of one pass; Plain and Sse2 give the same answers for any range, so a pass may mix them.
class Pass {
public:
    Pass(const char* data, const char (&before)[2], platform::LineRules rules, std::uint64_t limit)
        : data_(data), before_(before), lineFeedEnds_(rules.lineFeedEndsLine), limit_(limit) {}

    // Byte by byte from i to end; true when the limit was reached (result_.end is then set).
    bool Plain(std::size_t i, std::size_t end) {
        for (; i < end; ++i) {
            const char c = data_[i];
            const char oneBack = i >= 1 ? data_[i - 1] : before_[1];
            const char twoBack = i >= 2 ? data_[i - 2] : i == 1 ? before_[1] : before_[0];
            // A line starts after a carriage return unless a line feed follows it, and after a line feed that ends
            // a line: any line feed by the native rules, only the one after a carriage return by Windows'.
            const bool start = (oneBack == kCarriageReturn && c != kLineFeed) ||
                               (oneBack == kLineFeed && (lineFeedEnds_ || twoBack == kCarriageReturn));
            if (start && c != kCarriageReturn && !(lineFeedEnds_ && c == kLineFeed)) {
                result_.lastTextStart = i;
            }
            if (start && c == kCommentMark) {
                result_.lastCommentStart = i;
                if (++result_.commentStarts == limit_) {
                    result_.end = i + 1;
                    return true;
                }
            }
        }
        return false;
    }

#ifdef ORVO_LINE_SCAN_SSE2
    // Sixteen bytes at a time from i (at least 2, so that the two bytes before each block are in data) while a
    // whole block fits before end; where it stops comes back in i.
    __attribute__((target("sse2"))) bool Sse2(std::size_t& i, std::size_t end) {
        const __m128i carriageReturn = _mm_set1_epi8(kCarriageReturn);
        const __m128i lineFeed = _mm_set1_epi8(kLineFeed);
        const __m128i commentMark = _mm_set1_epi8(kCommentMark);
        const __m128i lineFeedEnds = lineFeedEnds_ ? _mm_set1_epi8(-1) : _mm_setzero_si128();
        for (; i + 16 <= end; i += 16) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data_ + i));
            const __m128i oneBack = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data_ + i - 1));
            const __m128i twoBack = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data_ + i - 2));
            const __m128i isLineFeed = _mm_cmpeq_epi8(c, lineFeed);
            const __m128i start =
                _mm_or_si128(_mm_andnot_si128(isLineFeed, _mm_cmpeq_epi8(oneBack, carriageReturn)),
                             _mm_and_si128(_mm_cmpeq_epi8(oneBack, lineFeed),
                                           _mm_or_si128(lineFeedEnds, _mm_cmpeq_epi8(twoBack, carriageReturn))));
            const __m128i empty =
                _mm_or_si128(_mm_cmpeq_epi8(c, carriageReturn), _mm_and_si128(isLineFeed, lineFeedEnds));
            unsigned comments =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(start, _mm_cmpeq_epi8(c, commentMark))));
            unsigned texts = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(empty, start)));
            const std::uint64_t found = static_cast<std::uint64_t>(__builtin_popcount(comments));
            if (found >= limit_ - result_.commentStarts && found > 0) {
                // The limit lies in this block: drop the comment starts after it, and the text starts with them.
                for (std::uint64_t drop = found - (limit_ - result_.commentStarts); drop > 0; --drop) {
                    comments &= ~(0x8000u >> __builtin_clz(comments << 16));
                }
                const unsigned last = 1u << (31 - __builtin_clz(comments));
                texts &= last | (last - 1);
                Record(i, comments, texts);
                result_.commentStarts = limit_;
                result_.end = result_.lastCommentStart + 1;
                return true;
            }
            result_.commentStarts += found;
            Record(i, comments, texts);
        }
        return false;
    }
#endif

    Result Finish(std::size_t end) {
        result_.end = end;
        return result_;
    }

    const Result& Current() const { return result_; }

private:
    void Record(std::size_t at, unsigned comments, unsigned texts) {
        if (comments != 0) {
            result_.lastCommentStart = at + 31 - static_cast<std::size_t>(__builtin_clz(comments));
        }
        if (texts != 0) {
            result_.lastTextStart = at + 31 - static_cast<std::size_t>(__builtin_clz(texts));
        }
    }

    const char* data_;
    const char (&before_)[2];
    bool lineFeedEnds_;
    std::uint64_t limit_;
    Result result_;
};

}  // namespace

Kind FastestKind() {
#ifdef ORVO_LINE_SCAN_SSE2
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2") ? Kind::kVector : Kind::kPlain;
#else
    return Kind::kPlain;
#endif
}

Result Scan(const char* data, std::size_t from, std::size_t size, const char (&before)[2], platform::LineRules rules,
            std::uint64_t limit, Kind kind) {
    Pass pass(data, before, rules, limit);
    if (limit == 0) {
        return pass.Finish(from);
    }
    std::size_t i = from;
#ifdef ORVO_LINE_SCAN_SSE2
    if (kind == Kind::kVector) {
        const std::size_t head = std::min(size, std::max<std::size_t>(i, 2));
        if (pass.Plain(i, head)) {
            return pass.Current();
        }
        i = head;
        if (pass.Sse2(i, size)) {
            return pass.Current();
        }
    }
#else
    (void)kind;
#endif
    if (pass.Plain(i, size)) {
        return pass.Current();
    }
    return pass.Finish(size);
}

}  // namespace line_scan

LineReader::LineReader(platform::File file, platform::LineRules rules, line_scan::Kind scan)
    : file_(std::move(file)), rules_(rules), scan_(scan), buffer_(std::make_unique<char[]>(kBufferSize)) {}

bool LineReader::Fill() {
    if (sawEndOfFile_) {
        return false;
    }
    if (length_ >= 2) {
        before_[0] = buffer_[length_ - 2];
        before_[1] = buffer_[length_ - 1];
    } else if (length_ == 1) {
        before_[0] = before_[1];
        before_[1] = buffer_[0];
    }
    position_ = 0;
    length_ = file_.Read(buffer_.get(), kBufferSize);
    if (const void* stop = std::memchr(buffer_.get(), kEndOfFile, length_)) {
        length_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_.get());
        sawEndOfFile_ = true;
    }
    if (length_ == 0) {
        sawEndOfFile_ = true;
    }
    return length_ > 0;
}

bool LineReader::AtEnd() { return position_ == length_ && !Fill(); }

void LineReader::SkipLineFeed() {
    if (!AtEnd() && buffer_[position_] == kLineFeed) {
        ++position_;
    }
}

std::size_t LineReader::FindLineEnd() const {
    const char* start = buffer_.get() + position_;
    const std::size_t available = length_ - position_;
    if (!rules_.lineFeedEndsLine) {
        const void* found = std::memchr(start, kCarriageReturn, available);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.get()) : length_;
    }
    const char* end =
        std::find_if(start, start + available, [](char c) { return c == kCarriageReturn || c == kLineFeed; });
    return static_cast<std::size_t>(end - buffer_.get());
}

std::string LineReader::ReadLine(std::size_t keep) {
    std::string line;
    while (!AtEnd()) {
        const std::size_t end = FindLineEnd();
        const std::size_t count = end - position_;
        if (line.size() < keep) {
            line.append(buffer_.get() + position_, std::min(count, keep - line.size()));
        }
        position_ = end;
        if (end < length_) {
            ++position_;
            if (buffer_[end] == kCarriageReturn) {
                SkipLineFeed();
            }
            break;
        }
    }
    return line;
}

line_scan::Result LineReader::ScanBuffer(std::uint64_t limit) const {
    return line_scan::Scan(buffer_.get(), position_, length_, before_, rules_, limit, scan_);
}

bool LineReader::SkipCommentLines(std::uint64_t count) {
    if (count == 0) {
        return true;
    }
    while (count > 0) {
        if (AtEnd()) {
            return false;
        }
        const line_scan::Result passed = ScanBuffer(count);
        count -= passed.commentStarts;
        position_ = passed.end;
    }
    // The rest of the comment line, which may go on in the next buffer.
    ReadLine(0);
    return true;
}

CommentTally LineReader::CountCommentLines() {
    constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
    CommentTally tally;
    // Offsets in the file from here, one past each start, so that 0 means none.
    std::uint64_t passed = 0;
    std::uint64_t lastComment = 0;
    std::uint64_t lastText = 0;
    while (!AtEnd()) {
        const line_scan::Result scanned = ScanBuffer(kNoLimit);
        const std::uint64_t base = passed - position_;
        tally.commentLines += scanned.commentStarts;
        if (scanned.lastCommentStart != line_scan::kNone) {
            lastComment = base + scanned.lastCommentStart + 1;
        }
        if (scanned.lastTextStart != line_scan::kNone) {
            lastText = base + scanned.lastTextStart + 1;
        }
        passed = base + length_;
        position_ = length_;
    }
    tally.textAfterLastComment = lastComment != 0 && lastText > lastComment;
    return tally;
}

bool LineReader::Rewind() {
    if (!file_.Rewind()) {
        return false;
    }
    position_ = length_ = 0;
    sawEndOfFile_ = false;
    before_[0] = kCarriageReturn;
    before_[1] = kLineFeed;
    return true;
}

LineWriter::LineWriter(platform::File file, platform::LineRules rules)
    : file_(std::move(file)), lineEnd_(rules.lineEnd) {
    pending_.reserve(kBufferSize);
}

LineWriter::~LineWriter() { Close(); }

void LineWriter::WriteLine(std::string_view text) {
    pending_.append(text);
    pending_.append(lineEnd_);
    if (pending_.size() >= kBufferSize) {
        Flush();
    }
}

void LineWriter::Flush() {
    if (firstError_ == platform::kNoError && !pending_.empty()) {
        firstError_ = file_.Write(pending_.data(), pending_.size());
    }
    pending_.clear();
}

platform::ErrorNumber LineWriter::Close() {
    Flush();
    platform::ErrorNumber closeError = file_.Close();
    return firstError_ != platform::kNoError ? firstError_ : closeError;
}

platform::File LineWriter::TakeFile(platform::ErrorNumber& error) {
    Flush();
    error = firstError_;
    return std::move(file_);
}

}  // namespace engine
