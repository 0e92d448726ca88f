// The state of one line-start scan, which the plain scan and the vector scan that the build chose share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/model/LineFile.h"

namespace engine {
namespace line_scan {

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

    // The vector scan of this processor from i (at least 2, so that the two bytes before each block are in data)
    // while whole blocks fit before end; where it stops comes back in i. True when the limit was reached. It lives
    // in the file that the build chose for the processor, with Supported.
    bool Vector(std::size_t& i, std::size_t end, Kind kind);

    Result Finish(std::size_t from, std::size_t end) {
        result_.end = end;
        return Current(from);
    }

    Result Current(std::size_t from) {
        FindLastText(from);
        return result_;
    }

private:
    friend struct VectorAccess;

    bool StartsLine(std::size_t i) const {
        const char c = data_[i];
        const char oneBack = i >= 1 ? data_[i - 1] : before_[1];
        const char twoBack = i >= 2 ? data_[i - 2] : i == 1 ? before_[1] : before_[0];
        // A line starts after a carriage return unless a line feed follows it, and after a line feed that ends
        // a line: any line feed by the native rules, only the one after a carriage return by Windows'.
        return (oneBack == kCarriageReturn && c != kLineFeed) ||
               (oneBack == kLineFeed && (lineFeedEnds_ || twoBack == kCarriageReturn));
    }

    const char* data_;
    const char (&before_)[2];
    bool lineFeedEnds_;
    std::uint64_t limit_;
    Result result_;
};

}  // namespace line_scan
}  // namespace engine
