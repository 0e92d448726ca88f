// The line rules shared by every program that reads or writes a line file.
#include "engine/LineFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/Utf8.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define ORVO_LINE_SCAN_SSE2 1
#endif

namespace engine {
namespace line_scan {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCommentMark = ';';

// The state of one scan; Plain, Sse2 and Avx2 give the same answers for any range, so a scan may mix them.
class Scanner {
public:
    Scanner(const char* data, const char (&before)[2], platform::LineRules rules, std::uint64_t limit)
        : data_(data), before_(before), lineFeedEnds_(rules.lineFeedEndsLine), limit_(limit) {}

    // Byte by byte from i to end; true when the limit was reached (result_.end is then set).
    bool Plain(std::size_t i, std::size_t end) {
        for (; i < end; ++i) {
            if (StartsLine(i) && data_[i] == kCommentMark) {
                result_.lastCommentStart = i;
                if (++result_.commentStarts == limit_) {
                    result_.end = i + 1;
                    return true;
                }
            }
        }
        return false;
    }

    // The last line start in [from, end) whose line is not empty, looked for backwards: only one comes back, and
    // it lies close to the end of any range but one that ends in a long line.
    void FindLastText(std::size_t from) {
        for (std::size_t i = result_.end; i > from; --i) {
            const char c = data_[i - 1];
            if (StartsLine(i - 1) && c != kCarriageReturn && !(lineFeedEnds_ && c == kLineFeed)) {
                result_.lastTextStart = i - 1;
                return;
            }
        }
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
            // Most blocks hold no ";" at all: one comparison passes them.
            const __m128i marks =
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data_ + i)), commentMark);
            if (_mm_movemask_epi8(marks) == 0) {
                continue;
            }
            const __m128i oneBack = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data_ + i - 1));
            const __m128i twoBack = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data_ + i - 2));
            // Where a ";" stands no line feed does, so a carriage return before it always ends a line.
            const __m128i start =
                _mm_or_si128(_mm_cmpeq_epi8(oneBack, carriageReturn),
                             _mm_and_si128(_mm_cmpeq_epi8(oneBack, lineFeed),
                                           _mm_or_si128(lineFeedEnds, _mm_cmpeq_epi8(twoBack, carriageReturn))));
            unsigned comments = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(start, marks)));
            if (comments == 0) {
                continue;
            }
            const std::uint64_t found = CountBits(comments);
            if (found >= limit_ - result_.commentStarts) {
                // The limit lies in this block: drop the comment starts after it.
                for (std::uint64_t drop = found - (limit_ - result_.commentStarts); drop > 0; --drop) {
                    comments &= ~(0x8000u >> __builtin_clz(comments << 16));
                }
                result_.commentStarts = limit_;
                result_.lastCommentStart = i + 31 - static_cast<std::size_t>(__builtin_clz(comments));
                result_.end = result_.lastCommentStart + 1;
                return true;
            }
            result_.commentStarts += found;
            result_.lastCommentStart = i + 31 - static_cast<std::size_t>(__builtin_clz(comments));
        }
        return false;
    }

    // Sixty-four bytes at a time from i (at least 2) while they fit before end, with no branch that depends on
    // the text: the block where the limit falls is handed to Plain.
    __attribute__((target("avx2,popcnt"))) bool Avx2(std::size_t& i, std::size_t end) {
        for (; i + 64 <= end; i += 64) {
            const std::uint64_t comments = CommentStarts32(i) | std::uint64_t{CommentStarts32(i + 32)} << 32;
            const auto found = static_cast<std::uint64_t>(__builtin_popcountll(comments));
            if (found >= limit_ - result_.commentStarts) {
                return Plain(i, i + 64);
            }
            result_.commentStarts += found;
            const std::size_t last = i + 63 - static_cast<std::size_t>(__builtin_clzll(comments | 1));
            result_.lastCommentStart = comments != 0 ? last : result_.lastCommentStart;
        }
        return false;
    }

    // The comment starts among the 32 bytes from at, a bit for each.
    __attribute__((target("avx2"))) std::uint32_t CommentStarts32(std::size_t at) const {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data_ + at));
        const __m256i oneBack = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data_ + at - 1));
        const __m256i twoBack = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data_ + at - 2));
        const __m256i carriageReturn = _mm256_set1_epi8(kCarriageReturn);
        const __m256i lineFeed = _mm256_set1_epi8(kLineFeed);
        const __m256i lineFeedEnds = lineFeedEnds_ ? _mm256_set1_epi8(-1) : _mm256_setzero_si256();
        // Where a ";" stands no line feed does, so a carriage return before it always ends a line.
        const __m256i start = _mm256_or_si256(
            _mm256_cmpeq_epi8(oneBack, carriageReturn),
            _mm256_and_si256(_mm256_cmpeq_epi8(oneBack, lineFeed),
                             _mm256_or_si256(lineFeedEnds, _mm256_cmpeq_epi8(twoBack, carriageReturn))));
        return static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_and_si256(start, _mm256_cmpeq_epi8(c, _mm256_set1_epi8(kCommentMark)))));
    }
#endif

    Result Finish(std::size_t from, std::size_t end) {
        result_.end = end;
        return Current(from);
    }

    Result Current(std::size_t from) {
        FindLastText(from);
        return result_;
    }

private:
    bool StartsLine(std::size_t i) const {
        const char c = data_[i];
        const char oneBack = i >= 1 ? data_[i - 1] : before_[1];
        const char twoBack = i >= 2 ? data_[i - 2] : i == 1 ? before_[1] : before_[0];
        // A line starts after a carriage return unless a line feed follows it, and after a line feed that ends
        // a line: any line feed by the native rules, only the one after a carriage return by Windows'.
        return (oneBack == kCarriageReturn && c != kLineFeed) ||
               (oneBack == kLineFeed && (lineFeedEnds_ || twoBack == kCarriageReturn));
    }

    // The set bits of a block's mask, without the library call that a processor without POPCNT makes of it.
    static std::uint64_t CountBits(unsigned mask) {
        mask = mask - ((mask >> 1) & 0x5555u);
        mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
        mask = (mask + (mask >> 4)) & 0x0F0Fu;
        return (mask + (mask >> 8)) & 0x1Fu;
    }

    const char* data_;
    const char (&before_)[2];
    bool lineFeedEnds_;
    std::uint64_t limit_;
    Result result_;
};

}  // namespace

bool Supported(Kind kind) {
#ifdef ORVO_LINE_SCAN_SSE2
    __builtin_cpu_init();
    return kind == Kind::kPlain || (kind == Kind::kSse2 && __builtin_cpu_supports("sse2")) ||
           (kind == Kind::kAvx2 && __builtin_cpu_supports("avx2"));
#else
    return kind == Kind::kPlain;
#endif
}

Kind FastestKind() {
    for (Kind kind : {Kind::kAvx2, Kind::kSse2}) {
        if (Supported(kind)) {
            return kind;
        }
    }
    return Kind::kPlain;
}

Result Scan(const char* data, std::size_t from, std::size_t size, const char (&before)[2], platform::LineRules rules,
            std::uint64_t limit, Kind kind) {
    Scanner scanner(data, before, rules, limit);
    if (limit == 0) {
        return scanner.Finish(from, from);
    }
    std::size_t i = from;
#ifdef ORVO_LINE_SCAN_SSE2
    if (kind != Kind::kPlain) {
        const std::size_t head = std::min(size, std::max<std::size_t>(i, 2));
        if (scanner.Plain(i, head)) {
            return scanner.Current(from);
        }
        i = head;
        if ((kind == Kind::kAvx2 && scanner.Avx2(i, size)) || scanner.Sse2(i, size)) {
            return scanner.Current(from);
        }
    }
#else
    (void)kind;
#endif
    if (scanner.Plain(i, size)) {
        return scanner.Current(from);
    }
    return scanner.Finish(from, size);
}

}  // namespace line_scan

LineReader::LineReader(platform::File file, platform::LineRules rules, line_scan::Kind scan)
    : file_(std::move(file)), rules_(rules), scan_(scan), buffer_(std::make_unique<char[]>(kBufferSize)) {
    marks_.reserve(kMarks);
}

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
    bufferOffset_ += length_;
    position_ = 0;
    length_ = file_.Read(buffer_.get(), kBufferSize);
    SkipByteOrderMark();
    if (const void* stop = std::memchr(buffer_.get(), kEndOfFile, length_)) {
        length_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_.get());
        sawEndOfFile_ = true;
    }
    if (length_ == 0) {
        sawEndOfFile_ = true;
    }
    return length_ > 0;
}

void LineReader::SkipByteOrderMark() {
    if (bufferOffset_ != 0 || length_ < platform::kUtf8ByteOrderMark.size() ||
        std::string_view(buffer_.get(), platform::kUtf8ByteOrderMark.size()) != platform::kUtf8ByteOrderMark) {
        return;
    }
    // The first line then starts after the mark, with a line end ahead of it as at any start of the file.
    length_ -= platform::kUtf8ByteOrderMark.size();
    std::memmove(buffer_.get(), buffer_.get() + platform::kUtf8ByteOrderMark.size(), length_);
    bufferOffset_ = platform::kUtf8ByteOrderMark.size();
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
    JumpToMark(count);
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

void LineReader::JumpToMark(std::uint64_t& count) {
    const std::uint64_t here = bufferOffset_ + position_;
    if (here != countStart_) {
        return;
    }
    const Mark* target = nullptr;
    for (const Mark& mark : marks_) {
        if (mark.commentsBefore >= count) {
            break;
        }
        target = &mark;
    }
    if (target == nullptr || target->offset <= here + (length_ - position_) || !file_.Seek(target->offset)) {
        return;
    }
    count -= target->commentsBefore;
    bufferOffset_ = target->offset;
    position_ = length_ = 0;
    sawEndOfFile_ = false;
    before_[0] = target->before[0];
    before_[1] = target->before[1];
}

void LineReader::MarkBuffer(std::uint64_t commentsBefore, std::uint64_t& buffers) {
    if (buffers++ % markStride_ != 0) {
        return;
    }
    if (marks_.size() == kMarks) {
        // Every other mark goes, and from now on every other buffer is marked.
        for (std::size_t i = 0; 2 * i < marks_.size(); ++i) {
            marks_[i] = marks_[2 * i];
        }
        marks_.resize(kMarks / 2);
        markStride_ *= 2;
        if ((buffers - 1) % markStride_ != 0) {
            return;
        }
    }
    marks_.push_back({bufferOffset_, commentsBefore, {before_[0], before_[1]}});
}

CommentTally LineReader::CountCommentLines() {
    constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
    CommentTally tally;
    countStart_ = bufferOffset_ + position_;
    marks_.clear();
    markStride_ = 1;
    std::uint64_t buffers = 0;
    // Offsets in the file, one past each start, so that 0 means none.
    std::uint64_t lastComment = 0;
    std::uint64_t lastText = 0;
    while (!AtEnd()) {
        if (position_ == 0 && bufferOffset_ > countStart_) {
            MarkBuffer(tally.commentLines, buffers);
        }
        const line_scan::Result scanned = ScanBuffer(kNoLimit);
        tally.commentLines += scanned.commentStarts;
        if (scanned.lastCommentStart != line_scan::kNone) {
            lastComment = bufferOffset_ + scanned.lastCommentStart + 1;
        }
        if (scanned.lastTextStart != line_scan::kNone) {
            lastText = bufferOffset_ + scanned.lastTextStart + 1;
        }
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
    bufferOffset_ = 0;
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
