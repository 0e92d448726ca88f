// The line rules shared by every program that reads or writes a line file.
#include "engine/LineFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

LineReader::LineReader(platform::File file) : file_(std::move(file)), buffer_(std::make_unique<char[]>(kBufferSize)) {}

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

std::string LineReader::ReadLine(std::size_t keep) {
    std::string line;
    while (!AtEnd()) {
        const char* start = buffer_.get() + position_;
        std::size_t available = length_ - position_;
        const void* found = std::memchr(start, kCarriageReturn, available);
        std::size_t count = found ? static_cast<std::size_t>(static_cast<const char*>(found) - start) : available;
        if (line.size() < keep) {
            line.append(start, std::min(count, keep - line.size()));
        }
        position_ += count;
        if (found) {
            ++position_;
            SkipLineFeed();
            break;
        }
    }
    return line;
}

bool LineReader::SkipCommentLines(std::uint64_t count) {
    while (count > 0) {
        if (AtEnd()) {
            return false;
        }
        const char* data = buffer_.get();
        const void* found = std::memchr(data + position_, kCommentMark, length_ - position_);
        if (!found) {
            position_ = length_;
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        const char oneBack = at >= 1 ? data[at - 1] : before_[1];
        const char twoBack = at >= 2 ? data[at - 2] : at == 1 ? before_[1] : before_[0];
        // A line starts after a carriage return, or after the one line feed that a carriage return swallows.
        if (oneBack != kCarriageReturn && (oneBack != kLineFeed || twoBack != kCarriageReturn)) {
            position_ = at + 1;
            continue;
        }
        --count;
        // A comment line is short: its end is looked for byte by byte while it lies in the buffer.
        std::size_t end = at + 1;
        while (end < length_ && data[end] != kCarriageReturn) {
            ++end;
        }
        if (end + 1 < length_) {
            position_ = end + 1 + (data[end + 1] == kLineFeed ? 1 : 0);
        } else {
            position_ = at;
            ReadLine(0);
        }
    }
    return true;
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

LineWriter::LineWriter(platform::File file) : file_(std::move(file)) { pending_.reserve(kBufferSize); }

LineWriter::~LineWriter() { Close(); }

void LineWriter::WriteLine(std::string_view text) {
    pending_.append(text);
    pending_.append("\r\n");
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
