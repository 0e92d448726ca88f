// Profile line syntax shared by the profile reader and the settings file's model, which the converter's writer of
// one value reads through.
#include "platform/ProfileSyntax.h"

#include <cctype>

#include "platform/AsciiCase.h"
#include "platform/Utf8.h"

namespace platform {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::string_view> SectionName(std::string_view line) {
    line = TrimBlanks(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    std::string_view::size_type close = line.rfind(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return TrimBlanks(line.substr(1, close - 1));
}

std::optional<KeyLine> SplitKeyLine(std::string_view line, std::string_view delimiters) {
    std::string_view::size_type equals = line.find_first_of(delimiters);
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return KeyLine{TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1))};
}

KeyLine SectionKey(std::string_view line) {
    if (std::optional<KeyLine> keyLine = SplitKeyLine(line)) {
        return *keyLine;
    }
    return KeyLine{TrimBlanks(line), {}, false};
}

ProfileLineSplitter::ProfileLineSplitter() { text_.reserve(kLineRoom + 2); }

// Keeps the first kLineRoom characters after the blanks at the line's start, and of the rest what can still tell
// lines apart: Windows' reader holds the whole file, this one a line of bounded size, and so reads alike every line
// whose name, and the first 1023 characters of whose value, lie within the room.
void ProfileLineSplitter::Add(char c) {
    const bool blank = IsBlank(c);
    if (!blank) {
        line_.textEnd = offset_ + 1;
    }
    if (text_.size() < kLineRoom) {
        if (!text_.empty() || !blank) {
            line_.textStart = text_.empty() ? offset_ : line_.textStart;
            text_.push_back(c);
        }
        return;
    }
    if (!blank) {
        restCharacter_ = c;
        line_.restOffset = offset_;
    }
    closedInRest_ = closedInRest_ || c == ']';
}

bool ProfileLineSplitter::EndLine(bool ended, const Visit& visit) {
    if (text_.size() >= kLineRoom) {
        if (closedInRest_ && text_.front() == '[') {
            text_.push_back(']');
        }
        if (restCharacter_ != '\0') {
            text_.push_back(restCharacter_);
        }
    }
    line_.text = TrimBlanks(text_);
    line_.ended = ended;
    line_.next = offset_ + (ended ? 1 : 0);
    if (line_.textEnd < line_.start) {
        line_.textEnd = line_.textStart = line_.start;
    }
    const bool more = visit(line_);
    text_.clear();
    restCharacter_ = '\0';
    closedInRest_ = false;
    lineOpen_ = false;
    return more;
}

bool ProfileLineSplitter::Feed(std::string_view bytes, const Visit& visit) {
    if (offset_ == 0 && bytes.starts_with(kUtf8ByteOrderMark)) {
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
        offset_ = kUtf8ByteOrderMark.size();
    }
    for (char c : bytes) {
        // A carriage return counts for an editor's line once it is known that no line feed follows it.
        if (pendingCarriageReturn_ && c != '\n') {
            ++editorLine_;
        }
        pendingCarriageReturn_ = false;
        if (!lineOpen_) {
            line_ = ProfileLine{};
            line_.start = offset_;
            line_.editorLine = editorLine_;
            lineOpen_ = true;
        }
        if (c == '\r' || c == '\n') {
            editorLine_ += c == '\n' ? 1 : 0;
            pendingCarriageReturn_ = c == '\r';
            if (!EndLine(true, visit)) {
                ++offset_;
                return false;
            }
        } else {
            Add(c);
        }
        ++offset_;
    }
    return true;
}

void ProfileLineSplitter::Finish(const Visit& visit) {
    if (lineOpen_) {
        EndLine(false, visit);
    }
}

FirstSection::Place FirstSection::Feed(std::string_view text) {
    if (text.empty() || place_ == Place::kAfter) {
        return place_ == Place::kSectionLine ? Place::kInside : place_;
    }
    if (std::optional<std::string_view> name = SectionName(text)) {
        if (place_ != Place::kBefore) {
            return place_ = Place::kAfter;
        }
        return place_ = SameName(*name, name_) ? Place::kSectionLine : Place::kBefore;
    }
    return place_ = place_ == Place::kBefore ? Place::kBefore : Place::kInside;
}

void ReadProfileLines(std::string_view contents, const ProfileLineSplitter::Visit& visit) {
    ProfileLineSplitter splitter;
    if (splitter.Feed(contents, visit)) {
        splitter.Finish(visit);
    }
}

}  // namespace platform
