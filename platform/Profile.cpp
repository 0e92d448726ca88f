// Profile strings: the project's own reader of one [Files] value, on every platform, following the rules of
// Windows' reader but reading only as far as the section goes and holding no more than one bounded line.
#include <string_view>
#include <vector>

#include "platform/File.h"
#include "platform/ProfileSyntax.h"
#include "platform/System.h"

namespace platform {
namespace {

constexpr std::size_t kValueRoom = 1023;
// What is kept of a line: room for any name the programs look up and a whole value of kValueRoom after it.
constexpr std::size_t kLineRoom = 4096;
// A file that an editor saved as UTF-8 may begin with this mark; Windows' reader passes over it.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Windows drops the spaces at the end of the default text, all but a first character.
std::string DefaultValue(const std::string& defaultText) {
    std::string::size_type last = defaultText.find_last_not_of(' ');
    return defaultText.substr(0, last == std::string::npos ? 1 : last + 1);
}

// A value in matching single or double quotes loses them.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value.remove_prefix(1);
        value.remove_suffix(1);
    }
    return value;
}

// Walks the file line by line (a line ends at a carriage return or a line feed, as in Windows' reader) until the
// first key of the first section of that name; an absent file, section or key leaves found false.
class SectionWalker {
public:
    SectionWalker(std::string_view section, std::string_view key) : section_(section), key_(key) {}

    void Feed(std::string_view line) {
        line = TrimBlanks(line);
        if (line.empty() || done_) {
            return;
        }
        if (std::optional<std::string_view> name = SectionName(line)) {
            // Only the first section of the name counts; once it is over there is nothing more to find.
            done_ = inSection_;
            inSection_ = !done_ && SameName(*name, section_);
            return;
        }
        if (!inSection_) {
            return;
        }
        std::optional<KeyLine> keyLine = SplitKeyLine(line);
        if (!keyLine) {
            // A line without "=" is a key without a value: where it comes first, the key reads as absent.
            done_ = SameName(line, key_);
            return;
        }
        if (SameName(keyLine->key, key_)) {
            value_ = std::string(Unquote(keyLine->value));
            found_ = done_ = true;
        }
    }

    bool Done() const { return done_; }
    bool Found() const { return found_; }
    const std::string& Value() const { return value_; }

private:
    std::string_view section_;
    std::string_view key_;
    bool inSection_ = false;
    bool done_ = false;
    bool found_ = false;
    std::string value_;
};

// A line as far as the profile rules can tell it apart: its first kLineRoom characters after the blanks at its start
// and, of any rest, its last character that is no blank, which closes a quoted value; a section line keeps a "]"
// that comes in the rest. Windows' reader holds the whole file; this one holds one line of bounded size, and so
// reads alike every line whose name, and the first kValueRoom characters of whose value, lie within the room.
class BoundedLine {
public:
    BoundedLine() { text_.reserve(kLineRoom + 2); }

    void Add(char c) {
        if (text_.size() < kLineRoom) {
            if (!text_.empty() || !IsBlank(c)) {
                text_.push_back(c);
            }
            return;
        }
        if (!IsBlank(c)) {
            lastOfRest_ = c;
        }
        closedInRest_ = closedInRest_ || c == ']';
    }

    std::string_view Text() {
        if (text_.size() >= kLineRoom) {
            text_.resize(kLineRoom);
            if (closedInRest_ && text_.front() == '[') {
                text_.push_back(']');
            }
            if (lastOfRest_ != '\0') {
                text_.push_back(lastOfRest_);
            }
        }
        return text_;
    }

    void Clear() {
        text_.clear();
        lastOfRest_ = '\0';
        closedInRest_ = false;
    }

private:
    std::string text_;
    char lastOfRest_ = '\0';
    bool closedInRest_ = false;
};

}  // namespace

std::vector<std::string> ProfileStrings(const std::string& section, const std::vector<ProfileKey>& keys,
                                        const std::string& path) {
    ErrorNumber error = kNoError;
    File file = File::OpenForSharedReading(path, error);
    std::vector<SectionWalker> walkers;
    for (const ProfileKey& key : keys) {
        walkers.emplace_back(section, key.name);
    }
    bool done = walkers.empty();
    BoundedLine line;
    auto endLine = [&walkers, &line, &done] {
        done = true;
        for (SectionWalker& walker : walkers) {
            walker.Feed(line.Text());
            done = done && walker.Done();
        }
        line.Clear();
    };
    char buffer[16384];
    bool atStart = true;
    while (file.IsOpen() && !done) {
        std::size_t got = file.Read(buffer, sizeof buffer);
        if (got == 0) {
            endLine();
            break;
        }
        std::size_t i = 0;
        if (atStart && std::string_view(buffer, got).substr(0, kUtf8Mark.size()) == kUtf8Mark) {
            i = kUtf8Mark.size();
        }
        atStart = false;
        for (; i < got && !done; ++i) {
            if (buffer[i] == '\n' || buffer[i] == '\r') {
                endLine();
            } else {
                line.Add(buffer[i]);
            }
        }
    }
    std::vector<std::string> values;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        std::string value = walkers[k].Found() ? walkers[k].Value() : DefaultValue(keys[k].defaultText);
        values.push_back(value.size() > kValueRoom ? value.substr(0, kValueRoom) : value);
    }
    return values;
}

std::string ProfileString(const std::string& section, const std::string& key, const std::string& defaultText,
                          const std::string& path) {
    return ProfileStrings(section, {{key, defaultText}}, path).front();
}

}  // namespace platform
