// Profile strings: the project's own reader of one [Files] value, on every platform, following the rules of
// Windows' reader (ProfileSyntax) but reading only as far as the section goes and holding no more than one bounded
// line.
#include <string_view>
#include <vector>

#include "platform/File.h"
#include "platform/ProfileSyntax.h"
#include "platform/System.h"

namespace platform {
namespace {

constexpr std::size_t kValueRoom = 1023;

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

// Follows the lines of a file until the first key of the first section of that name; an absent file, section or
// key leaves found false.
class SectionWalker {
public:
    SectionWalker(std::string_view section, std::string_view key) : section_(section), key_(key) {}

    void Feed(std::string_view line) {
        if (done_) {
            return;
        }
        const FirstSection::Place place = section_.Feed(line);
        // Once the first section of the name is over there is nothing more to find.
        done_ = place == FirstSection::Place::kAfter;
        if (place != FirstSection::Place::kInside || line.empty()) {
            return;
        }
        const KeyLine keyLine = SectionKey(line);
        if (SameName(keyLine.key, key_)) {
            value_ = std::string(Unquote(keyLine.value));
            found_ = keyLine.hasValue;
            done_ = true;
        }
    }

    bool Done() const { return done_; }
    bool Found() const { return found_; }
    const std::string& Value() const { return value_; }

private:
    FirstSection section_;
    std::string_view key_;
    bool done_ = false;
    bool found_ = false;
    std::string value_;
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
    const ProfileLineSplitter::Visit visit = [&walkers, &done](const ProfileLine& line) {
        done = true;
        for (SectionWalker& walker : walkers) {
            walker.Feed(line.text);
            done = done && walker.Done();
        }
        return !done;
    };
    ProfileLineSplitter lines;
    char buffer[16384];
    while (file.IsOpen() && !done) {
        std::size_t got = file.Read(buffer, sizeof buffer);
        if (got == 0) {
            lines.Finish(visit);
            break;
        }
        done = !lines.Feed(std::string_view(buffer, got), visit);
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
