// Profile strings: the project's own reader of one [Files] value, on every platform, following the rules of
// Windows' reader (ProfileSyntax) but reading only as far as the section goes and holding no more than one bounded
// line.
#include <string_view>
#include <vector>

#include "platform/AsciiCase.h"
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

// The first key line of a name in the section, where the walk has come to one; found false where it had none or
// the line has no "=".
struct KeyFound {
    std::string_view name;
    bool seen = false;
    bool found = false;
    std::string value;
};

}  // namespace

std::vector<std::string> ProfileStrings(const std::string& section, const std::vector<ProfileKey>& keys,
                                        const std::string& path) {
    ErrorNumber error = kNoError;
    File file = File::OpenForSharedReading(path, error);
    return ProfileStrings(section, keys, file);
}

std::vector<std::string> ProfileStrings(const std::string& section, const std::vector<ProfileKey>& keys, File& file) {
    std::vector<KeyFound> wanted;
    for (const ProfileKey& key : keys) {
        wanted.push_back({key.name, false, false, {}});
    }
    // One section walk for every key: the lines are looked at once each, blank ones not at all.
    FirstSection walk(section);
    std::size_t left = wanted.size();
    bool done = wanted.empty();
    const ProfileLineSplitter::Visit visit = [&](const ProfileLine& line) {
        if (line.text.empty()) {
            return true;
        }
        const FirstSection::Place place = walk.Feed(line.text);
        // Once the first section of the name is over there is nothing more to find.
        if (place == FirstSection::Place::kAfter) {
            done = true;
        } else if (place == FirstSection::Place::kInside) {
            const KeyLine keyLine = SectionKey(line.text);
            for (KeyFound& key : wanted) {
                if (!key.seen && SameName(keyLine.key, key.name)) {
                    key.seen = true;
                    key.found = keyLine.hasValue;
                    key.value = std::string(Unquote(keyLine.value));
                    done = --left == 0;
                }
            }
        }
        return !done;
    };
    ProfileLineSplitter lines;
    char buffer[16384];
    const bool atStart = file.IsOpen() && file.Rewind();
    while (atStart && !done) {
        std::size_t got = file.Read(buffer, sizeof buffer);
        if (got == 0) {
            lines.Finish(visit);
            break;
        }
        done = !lines.Feed(std::string_view(buffer, got), visit);
    }
    std::vector<std::string> values;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        std::string value = wanted[k].found ? wanted[k].value : DefaultValue(keys[k].defaultText);
        values.push_back(value.size() > kValueRoom ? value.substr(0, kValueRoom) : value);
    }
    return values;
}

std::string ProfileString(const std::string& section, const std::string& key, const std::string& defaultText,
                          const std::string& path) {
    return ProfileStrings(section, {{key, defaultText}}, path).front();
}

}  // namespace platform
