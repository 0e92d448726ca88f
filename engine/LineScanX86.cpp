// The vector scan on x86 processors: SSE2 sixteen bytes at a time, AVX2 sixty-four, each where the processor
// has it; the build chooses this file for x86 targets.
#include <immintrin.h>

#include <algorithm>

#include "engine/LineScanner.h"

namespace engine {
namespace line_scan {

// The parts of a scan that the vector code reads and moves on.
struct VectorAccess {
    explicit VectorAccess(Scanner& scanner)
        : scanner_(scanner),
          data_(scanner.data_),
          lineFeedEnds_(scanner.lineFeedEnds_),
          limit_(scanner.limit_),
          result_(scanner.result_) {}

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
    // the text: the block where the limit falls is handed to Plain. Each byte is loaded once: what stands one and
    // two bytes back comes from the masks of this block and the one before, shifted.
    __attribute__((target("avx2,popcnt"))) bool Avx2(std::size_t& i, std::size_t end) {
        const std::uint64_t lineFeedEnds = lineFeedEnds_ ? ~std::uint64_t{0} : 0;
        const char* const data = data_;
        // Bits 62 and 63: the two bytes before the first block.
        std::uint64_t crBefore = (std::uint64_t{data[i - 2] == kCarriageReturn} << 62) |
                                 (std::uint64_t{data[i - 1] == kCarriageReturn} << 63);
        std::uint64_t lfBefore = std::uint64_t{data[i - 1] == kLineFeed} << 63;
        // The count and the last start stay in registers: the result is written back once.
        const std::uint64_t left = limit_ - result_.commentStarts;
        std::uint64_t counted = 0;
        std::size_t lastStart = result_.lastCommentStart;
        bool reached = false;
        for (; i + 64 <= end; i += 64) {
            const Masks block = MasksOf(data + i);
            const std::uint64_t crOneBack = block.carriageReturns << 1 | crBefore >> 63;
            const std::uint64_t crTwoBack = block.carriageReturns << 2 | crBefore >> 62;
            const std::uint64_t lfOneBack = block.lineFeeds << 1 | lfBefore >> 63;
            crBefore = block.carriageReturns;
            lfBefore = block.lineFeeds;
            // Where a ";" stands no line feed does, so a carriage return before it always ends a line.
            const std::uint64_t comments = block.commentMarks & (crOneBack | (lfOneBack & (lineFeedEnds | crTwoBack)));
            const auto found = static_cast<std::uint64_t>(__builtin_popcountll(comments));
            if (found >= left - counted) {
                reached = true;
                break;
            }
            counted += found;
            const std::size_t last = i + 63 - static_cast<std::size_t>(__builtin_clzll(comments | 1));
            lastStart = comments != 0 ? last : lastStart;
        }
        result_.commentStarts += counted;
        result_.lastCommentStart = lastStart;
        return reached && scanner_.Plain(i, i + 64);
    }

    struct Masks {
        std::uint64_t carriageReturns;
        std::uint64_t lineFeeds;
        std::uint64_t commentMarks;
    };

    // The carriage returns, line feeds and ";" among the 64 bytes from at, a bit for each.
    __attribute__((target("avx2"))) static Masks MasksOf(const char* at) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        const auto mask = [ low, high ](char c) __attribute__((target("avx2"))) {
            const __m256i wanted = _mm256_set1_epi8(c);
            return static_cast<std::uint64_t>(
                       static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)))) |
                   static_cast<std::uint64_t>(
                       static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted))))
                       << 32;
        };
        return {mask(kCarriageReturn), mask(kLineFeed), mask(kCommentMark)};
    }

    // The set bits of a block's mask, without the library call that a processor without POPCNT makes of it.
    static std::uint64_t CountBits(unsigned mask) {
        mask = mask - ((mask >> 1) & 0x5555u);
        mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
        mask = (mask + (mask >> 4)) & 0x0F0Fu;
        return (mask + (mask >> 8)) & 0x1Fu;
    }

    Scanner& scanner_;
    const char* data_;
    bool lineFeedEnds_;
    std::uint64_t limit_;
    Result& result_;
};

bool Supported(Kind kind) {
    __builtin_cpu_init();
    return kind == Kind::kPlain || (kind == Kind::kSse2 && __builtin_cpu_supports("sse2")) ||
           (kind == Kind::kAvx2 && __builtin_cpu_supports("avx2"));
}

bool Scanner::Vector(std::size_t& i, std::size_t end, Kind kind) {
    VectorAccess access(*this);
    return (kind == Kind::kAvx2 && access.Avx2(i, end)) || (kind != Kind::kPlain && access.Sse2(i, end));
}

}  // namespace line_scan
}  // namespace engine
