// The setup's preferences found by the lines it writes: user_pref("NAME", VALUE);
#include "mailsetup/ThunderbirdPrefs.h"

#include "mailcheck/ClientFile.h"
#include "mailsetup/SetupTexts.h"

namespace mailsetup {
namespace {

constexpr std::string_view kPrefStart = "user_pref(\"";
constexpr std::string_view kPrefMiddle = "\", ";
constexpr std::string_view kPrefEnd = ");";

}  // namespace

std::string PreferenceStart(const std::string& name) {
    return std::string(kPrefStart) + name + std::string(kPrefMiddle);
}

std::vector<std::pair<std::string, std::string>> BlockPreferences(std::string_view userJs) {
    std::vector<std::pair<std::string, std::string>> found;
    bool inBlock = false;
    for (const mailcheck::ClientLine& line : mailcheck::SplitClientLines(userJs)) {
        if (line.text == "// " + std::string(kBlockBegin) || line.text == "// " + std::string(kBlockEnd)) {
            inBlock = line.text.ends_with(kBlockBegin);
            continue;
        }
        const std::size_t middle = line.text.find(kPrefMiddle);
        if (inBlock && line.text.starts_with(kPrefStart) && line.text.ends_with(kPrefEnd) &&
            middle != std::string_view::npos) {
            found.emplace_back(line.text.substr(kPrefStart.size(), middle - kPrefStart.size()),
                               line.text.substr(middle + kPrefMiddle.size(),
                                                line.text.size() - kPrefEnd.size() - middle - kPrefMiddle.size()));
        }
    }
    return found;
}

std::string WithPreferencesBack(std::string_view prefsNow, std::string_view prefsBefore,
                                const std::vector<std::pair<std::string, std::string>>& ours) {
    const std::vector<mailcheck::ClientLine> before = mailcheck::SplitClientLines(prefsBefore);
    std::string updated;
    for (const mailcheck::ClientLine& line : mailcheck::SplitClientLines(prefsNow)) {
        const std::string_view whole = prefsNow.substr(line.start, line.next - line.start);
        std::string_view kept = whole;
        for (const auto& [name, value] : ours) {
            if (line.text != PreferenceStart(name) + value + std::string(kPrefEnd)) {
                continue;
            }
            kept = {};
            for (const mailcheck::ClientLine& old : before) {
                if (old.text.starts_with(PreferenceStart(name))) {
                    kept = prefsBefore.substr(old.start, old.next - old.start);
                }
            }
        }
        updated.append(kept);
    }
    return updated;
}

}  // namespace mailsetup
