// The vector scan on x86 processors: SSE2 sixteen bytes at a time, AVX2 4 KiB between two looks at the count,
// each where the processor has it; the build chooses this file for x86 targets.
#include <immintrin.h>

#include <algorithm>

#include "engine/model/LineScanner.h"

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

    // From i (at least 2) while whole blocks fit before end: 4 KiB at a time up to the 4 KiB where the limit
    // falls, then sixty-four bytes at a time with no branch that depends on the text, and the block where the
    // limit falls is handed to Plain.
    __attribute__((target("avx2,popcnt"))) bool Avx2(std::size_t& i, std::size_t end) {
        // Where no block fits, i may be below 2, and the bytes before it are not to be looked at.
        if (i + 64 > end) {
            return false;
        }
        if (lineFeedEnds_) {
            Avx2Chunks<true>(i, end);
            return Avx2Blocks(i, end, AnyLineEndBefore{data_});
        }
        Avx2Chunks<false>(i, end);
        return Avx2Blocks(i, end, WindowsStarts(data_, i));
    }

    // The comment starts among the 32 bytes at at, a byte of all ones for each; the two bytes before at are in
    // data. A ";" is no line feed, so a carriage return before it always ends a line.
    template <bool kLineFeedEnds>
    __attribute__((target("avx2"))) static __m256i StartBytes(const char* at) {
        const __m256i oneBack = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
        const __m256i lineFeedBefore = _mm256_cmpeq_epi8(oneBack, _mm256_set1_epi8(kLineFeed));
        __m256i ends = _mm256_cmpeq_epi8(oneBack, _mm256_set1_epi8(kCarriageReturn));
        if constexpr (kLineFeedEnds) {
            ends = _mm256_or_si256(ends, lineFeedBefore);
        } else {
            const __m256i twoBack = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 2));
            ends = _mm256_or_si256(
                ends, _mm256_and_si256(lineFeedBefore, _mm256_cmpeq_epi8(twoBack, _mm256_set1_epi8(kCarriageReturn))));
        }
        const __m256i marks =
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), _mm256_set1_epi8(kCommentMark));
        return _mm256_and_si256(ends, marks);
    }

    // Chunks of 32-byte blocks from i while a block fits before end, up to the one in which the limit falls: each
    // byte lane counts its own comment starts, so that a block costs its comparisons and one subtraction, and only
    // a chunk's total leaves the vector registers. Where it stops comes back in i, for the block loop to go on.
    template <bool kLineFeedEnds>
    __attribute__((target("avx2"))) void Avx2Chunks(std::size_t& i, std::size_t end) {
        // A byte lane counts at most one start a block, so a chunk holds no more blocks than a byte counts.
        constexpr std::size_t kChunkBlocks = 128;
        const std::uint64_t left = limit_ - result_.commentStarts;
        std::uint64_t counted = 0;
        std::size_t lastChunk = kNone;
        std::size_t lastChunkEnd = 0;
        while (end - i >= 32) {
            const std::size_t blocks = std::min(kChunkBlocks, (end - i) / 32);
            __m256i lanes = _mm256_setzero_si256();
            for (std::size_t block = 0; block < blocks; ++block) {
                lanes = _mm256_sub_epi8(lanes, StartBytes<kLineFeedEnds>(data_ + i + 32 * block));
            }
            std::uint64_t sums[4];
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums), _mm256_sad_epu8(lanes, _mm256_setzero_si256()));
            const std::uint64_t found = sums[0] + sums[1] + sums[2] + sums[3];
            if (found >= left - counted) {
                break;
            }
            counted += found;
            if (found != 0) {
                lastChunk = i;
                lastChunkEnd = i + 32 * blocks;
            }
            i += 32 * blocks;
        }
        result_.commentStarts += counted;
        if (lastChunk != kNone) {
            result_.lastCommentStart = LastStart<kLineFeedEnds>(lastChunk, lastChunkEnd);
        }
    }

    // The last comment start in the blocks of [from, to), which holds one.
    template <bool kLineFeedEnds>
    __attribute__((target("avx2"))) std::size_t LastStart(std::size_t from, std::size_t to) const {
        for (std::size_t at = to; at > from;) {
            at -= 32;
            const auto starts = static_cast<std::uint32_t>(_mm256_movemask_epi8(StartBytes<kLineFeedEnds>(data_ + at)));
            if (starts != 0) {
                return at + 31 - static_cast<std::size_t>(__builtin_clz(starts));
            }
        }
        return kNone;
    }

    // The comment starts of a 64-byte block by the native rules.
    struct AnyLineEndBefore {
        const char* data;
        __attribute__((target("avx2"))) std::uint64_t operator()(std::size_t at) const {
            return Half(data + at) | std::uint64_t{Half(data + at + 32)} << 32;
        }
        __attribute__((target("avx2"))) static std::uint32_t Half(const char* at) {
            return static_cast<std::uint32_t>(_mm256_movemask_epi8(StartBytes<true>(at)));
        }
    };

    // By Windows' rules, where a line feed ends a line only after a carriage return: each byte is loaded once, and
    // what stands one and two bytes back comes from the masks of this block and the one before, shifted.
    struct WindowsStarts {
        WindowsStarts(const char* data, std::size_t first)
            : data(data),
              crBefore((std::uint64_t{data[first - 2] == kCarriageReturn} << 62) |
                       (std::uint64_t{data[first - 1] == kCarriageReturn} << 63)),
              lfBefore(std::uint64_t{data[first - 1] == kLineFeed} << 63) {}

        __attribute__((target("avx2"))) std::uint64_t operator()(std::size_t at) {
            const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
            const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + 32));
            const std::uint64_t carriageReturns = Mask(low, high, kCarriageReturn);
            const std::uint64_t lineFeeds = Mask(low, high, kLineFeed);
            const std::uint64_t crOneBack = carriageReturns << 1 | crBefore >> 63;
            const std::uint64_t crTwoBack = carriageReturns << 2 | crBefore >> 62;
            const std::uint64_t lfOneBack = lineFeeds << 1 | lfBefore >> 63;
            crBefore = carriageReturns;
            lfBefore = lineFeeds;
            return Mask(low, high, kCommentMark) & (crOneBack | (lfOneBack & crTwoBack));
        }

        __attribute__((target("avx2"))) static std::uint64_t Mask(__m256i low, __m256i high, char c) {
            const __m256i wanted = _mm256_set1_epi8(c);
            return static_cast<std::uint64_t>(
                       static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)))) |
                   static_cast<std::uint64_t>(
                       static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted))))
                       << 32;
        }

        const char* data;
        std::uint64_t crBefore;  // bits 62 and 63: the two bytes before the block
        std::uint64_t lfBefore;
    };

    template <typename Starts>
    __attribute__((target("avx2,popcnt"))) bool Avx2Blocks(std::size_t& i, std::size_t end, Starts starts) {
        // The count and the last start stay in registers: the result is written back once.
        const std::uint64_t left = limit_ - result_.commentStarts;
        std::uint64_t counted = 0;
        std::size_t lastStart = result_.lastCommentStart;
        bool reached = false;
        std::size_t at = i;
        for (; at + 64 <= end; at += 64) {
            const std::uint64_t comments = starts(at);
            const auto found = static_cast<std::uint64_t>(__builtin_popcountll(comments));
            if (found >= left - counted) {
                reached = true;
                break;
            }
            counted += found;
            const std::size_t last = at + 63 - static_cast<std::size_t>(__builtin_clzll(comments | 1));
            lastStart = comments != 0 ? last : lastStart;
        }
        i = at;
        result_.commentStarts += counted;
        result_.lastCommentStart = lastStart;
        return reached && scanner_.Plain(i, i + 64);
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
