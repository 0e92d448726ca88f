// The line rules shared by every program that reads or writes a line file.
#include "engine/model/LineFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/model/LineScanner.h"
#include "platform/Utf8.h"

namespace engine {
namespace line_scan {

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
    if (kind != Kind::kPlain) {
        const std::size_t head = std::min(size, std::max<std::size_t>(i, 2));
        if (scanner.Plain(i, head)) {
            return scanner.Current(from);
        }
        i = head;
        if (scanner.Vector(i, size, kind)) {
            return scanner.Current(from);
        }
    }
    if (scanner.Plain(i, size)) {
        return scanner.Current(from);
    }
    return scanner.Finish(from, size);
}

}  // namespace line_scan

LineReader::LineReader(platform::File file, platform::LineRules rules, line_scan::Kind scan)
    : file_(std::move(file)), rules_(rules), scan_(scan), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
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
    LinePlace place;
    return ReadLine(keep, place);
}

std::string LineReader::ReadLine(std::size_t keep, LinePlace& place) {
    std::string line;
    place = LinePlace{};
    place.offset = AtEnd() ? bufferOffset_ + length_ : bufferOffset_ + position_;
    while (!AtEnd()) {
        const std::size_t end = FindLineEnd();
        const std::size_t count = end - position_;
        if (line.size() < keep) {
            line.append(buffer_.get() + position_, std::min(count, keep - line.size()));
        }
        place.length += count;
        if (!rules_.lineFeedEndsLine) {
            place.lineFeeds +=
                static_cast<std::uint64_t>(std::count(buffer_.get() + position_, buffer_.get() + end, kLineFeed));
        }
        position_ = end;
        if (end < length_) {
            ++position_;
            place.end = buffer_[end] == kLineFeed ? LineEnd::kLf : LineEnd::kCr;
            if (buffer_[end] == kCarriageReturn && !AtEnd() && buffer_[position_] == kLineFeed) {
                ++position_;
                place.end = LineEnd::kCrLf;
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
