// The setup's preferences, found with the check's own reading of Thunderbird's preference files.
#include "mailsetup/ThunderbirdPrefs.h"

#include "mailcheck/ClientFile.h"
#include "mailsetup/SetupTexts.h"

namespace mailsetup {
namespace {

constexpr std::string_view kPrefStart = "user_pref(\"";
constexpr std::string_view kPrefMiddle = "\", ";

// The one user value a line of prefs.js gives (Thunderbird writes one a line), or none.
std::optional<mailcheck::Preference> LinePreference(std::string_view line) {
    std::vector<mailcheck::Preference> found = mailcheck::ParsePrefs(line);
    if (found.size() != 1 || found[0].kind != mailcheck::PrefKind::kUser) {
        return std::nullopt;
    }
    return std::move(found[0]);
}

bool SameValue(const mailcheck::Preference& a, const mailcheck::Preference& b) {
    return a.name == b.name && a.value == b.value && a.isString == b.isString;
}

}  // namespace

std::string PreferenceStart(const std::string& name) {
    return std::string(kPrefStart) + name + std::string(kPrefMiddle);
}

std::vector<mailcheck::Preference> BlockPreferences(std::string_view userJs) {
    std::vector<mailcheck::Preference> found;
    bool inBlock = false;
    for (const mailcheck::ClientLine& line : mailcheck::SplitClientLines(userJs)) {
        if (line.text == "// " + std::string(kBlockBegin) || line.text == "// " + std::string(kBlockEnd)) {
            inBlock = line.text.ends_with(kBlockBegin);
        } else if (inBlock) {
            for (mailcheck::Preference& pref : mailcheck::ParsePrefs(line.text)) {
                found.push_back(std::move(pref));
            }
        }
    }
    return found;
}

std::string WithPreferencesBack(std::string_view prefsNow, std::string_view prefsBefore,
                                const std::vector<mailcheck::Preference>& ours) {
    const std::vector<mailcheck::ClientLine> before = mailcheck::SplitClientLines(prefsBefore);
    std::string updated;
    for (const mailcheck::ClientLine& line : mailcheck::SplitClientLines(prefsNow)) {
        std::string_view kept = prefsNow.substr(line.start, line.next - line.start);
        const std::optional<mailcheck::Preference> now = LinePreference(line.text);
        for (const mailcheck::Preference& pref : ours) {
            if (!now || !SameValue(*now, pref)) {
                continue;
            }
            kept = {};
            for (const mailcheck::ClientLine& old : before) {
                if (const auto was = LinePreference(old.text); was && was->name == pref.name) {
                    kept = prefsBefore.substr(old.start, old.next - old.start);
                }
            }
        }
        updated.append(kept);
    }
    return updated;
}

}  // namespace mailsetup
