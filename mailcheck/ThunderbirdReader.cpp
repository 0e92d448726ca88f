// Thunderbird: the profiles in profiles.ini, and in each profile the identities' signature preferences from
// prefs.js and then user.js, read as Thunderbird reads them at its start.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/model/Settings.h"
#include "engine/writing/SignatureTarget.h"
#include "mailcheck/IniFile.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailcheck/PrefsSyntax.h"
#include "mailcheck/Readers.h"
#include "platform/PathParts.h"
#include "platform/ProfileSyntax.h"
#include "platform/System.h"

namespace mailcheck {

namespace {

constexpr std::string_view kIdentityPrefix = "mail.identity.";
constexpr std::string_view kDefaultIdentity = "mail.identity.default.";

// The preferences Thunderbird holds after reading a profile's files: per name its user value and its default.
struct ProfilePrefs {
    std::map<std::string, Preference> user;
    std::map<std::string, Preference> defaults;

    // The value Thunderbird gives name: a locked default over any user value, else the user value, else the
    // default; nullptr where there is none of the type asked for, which Thunderbird then reads as unset.
    const std::string* Find(const std::string& name, bool isString) const {
        const auto common = defaults.find(name);
        const auto own = user.find(name);
        const Preference* found = common != defaults.end() && common->second.kind == PrefKind::kLocked ? &common->second
                                  : own != user.end()                                                  ? &own->second
                                  : common != defaults.end()                                           ? &common->second
                                                                                                       : nullptr;
        return found && found->isString == isString ? &found->value : nullptr;
    }
    std::string Text(const std::string& name) const {
        const std::string* value = Find(name, true);
        return value ? *value : "";
    }
};

bool IsKept(const std::string& name) {
    return name.rfind(kIdentityPrefix, 0) == 0 || name.rfind("mail.account.", 0) == 0 ||
           name == "mail.accountmanager.accounts";
}

// The identities' preferences of one file into prefs; what could not be read goes to problems.
void ReadPreferences(const std::string& path, ProfilePrefs& prefs, std::vector<std::string>& problems,
                     ReadBudget& budget) {
    if (!platform::FileExists(path) || !budget.OpenFile()) {
        return;
    }
    PrefsParser parser([&](Preference&& pref) {
        if (!IsKept(pref.name)) {
            return;
        }
        auto& kept = pref.kind == PrefKind::kUser ? prefs.user : prefs.defaults;
        // A locked default takes no other default after it.
        const auto found = kept.find(pref.name);
        if (found != kept.end() && found->second.kind == PrefKind::kLocked) {
            return;
        }
        // A preference set again costs only what its value grew by.
        const std::size_t had = found == kept.end() ? 0 : found->second.value.size();
        const std::size_t cost = found == kept.end()       ? pref.name.size() + pref.value.size() + 64
                                 : pref.value.size() > had ? pref.value.size() - had
                                                           : 0;
        if (budget.Keep(cost)) {
            kept[pref.name] = std::move(pref);
        }
    });
    const FileRead read = ReadPieces(
        path,
        [&](std::string_view piece) {
            parser.Feed(piece);
            return true;
        },
        kMostBytes, &budget);
    // A file read in part ends where the reading stopped, inside a statement as likely as not: no fault of the file.
    if (!read.cut) {
        parser.Finish();
    }
    if (read.error != platform::kNoError) {
        problems.push_back(CannotRead(path, read.error));
    } else if (read.cut && !budget.Spent()) {
        problems.push_back(FileCut(path));
    }
    if (parser.Dropped()) {
        problems.push_back(path + ": " + std::string(kDroppedPrefs) + std::to_string(parser.Dropped()) +
                           std::string(kDroppedPrefsFirst) + std::to_string(parser.FirstDroppedLine()));
    }
    if (parser.Cut()) {
        problems.push_back(path + ": " + std::string(kLongPrefs) + std::to_string(kMostPrefString >> 20) +
                           std::string(kLongPrefsEnd) + std::to_string(parser.Cut()));
    }
}

std::vector<std::string> CommaList(const std::string& list) {
    std::vector<std::string> items;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        items.emplace_back(platform::TrimBlanks(std::string_view(list).substr(start, end - start)));
        start = end + 1;
    }
    return items;
}

std::string JsString(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        quoted += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    }
    return quoted + "\"";
}

// The folders Thunderbird's directory service gives one profile, as far as the check can know them.
struct ProfileFolders {
    std::string profile;  // [ProfD]
    std::string local;    // [ProfLD]
    std::string home;     // [Home]
    std::string temp;     // [TmpD]
};

// A relative file preference, "[KEY]descriptor": the descriptor ('/' between its parts) under the folder that KEY
// names. No path where the value is no such preference (Thunderbird then takes the absolute one), and the key
// alone where it names a folder the check does not know.
struct RelativeFile {
    std::string path;
    std::string unknownKey;
};

RelativeFile ReadRelativeFile(const std::string& value, const ProfileFolders& folders) {
    const std::size_t close = value.find(']');
    if (value.empty() || value[0] != '[' || close == std::string::npos) {
        return {};
    }
    const std::string key = value.substr(1, close - 1);
    const std::string base = key == "ProfD"    ? folders.profile
                             : key == "ProfLD" ? folders.local
                             : key == "Home"   ? folders.home
                             : key == "TmpD"   ? folders.temp
                                               : "";
    if (base.empty()) {
        return {"", key};
    }
    std::string descriptor = value.substr(close + 1);
    if (platform::PathSeparator() != '/') {
        std::replace(descriptor.begin(), descriptor.end(), '/', platform::PathSeparator());
    }
    // The descriptor climbs out of the profile with "..", as Thunderbird writes it for a file elsewhere.
    return {std::filesystem::path(platform::PathInFolder(base, descriptor)).lexically_normal().string(), ""};
}

// The relative form Thunderbird's own dialog writes beside sig_file, and reads first: "[ProfD]" and the way from
// the profile folder to path; empty where there is none (another drive). The way starts from the profile folder as
// profiles.ini gives it, which Thunderbird puts it under as it stands, not from where a link there leads.
std::string ProfileRelative(const std::string& path, const std::string& profileFolder) {
    const std::filesystem::path relative = std::filesystem::path(path).lexically_normal().lexically_relative(
        std::filesystem::path(profileFolder).lexically_normal());
    return relative.empty() ? "" : "[ProfD]" + relative.generic_string();
}

Account IdentityAccount(const std::string& id, const ProfilePrefs& prefs, const ProfileFolders& folders,
                        const CheckedTargets& targets) {
    const std::string& profileFolder = folders.profile;
    // The identity's own preference, else the one that mail.identity.default gives every identity.
    auto own = [&](const std::string& field) {
        return prefs.Find(std::string(kIdentityPrefix) + id + "." + field, true);
    };
    auto pref = [&](const std::string& field, const std::string& fallback = "", bool isString = false) {
        const std::string* value = prefs.Find(std::string(kIdentityPrefix) + id + "." + field, isString);
        if (!value) {
            value = prefs.Find(std::string(kDefaultIdentity) + field, isString);
        }
        return value ? *value : fallback;
    };
    Account account;
    account.name = pref("useremail", id, true) + " (" + id + ")";
    // Thunderbird takes the file from the identity's own preferences, the relative one first.
    const std::string* relative = own("sig_file-rel");
    const RelativeFile found = relative ? ReadRelativeFile(*relative, folders) : RelativeFile{};
    std::string file = found.unknownKey.empty() ? found.path : *relative;
    if (!found.unknownKey.empty()) {
        account.notes.push_back(std::string(kUnknownFolderKey) + found.unknownKey + std::string(kUnknownFolderKeyEnd));
    }
    if (file.empty()) {
        const std::string* absolute = own("sig_file");
        file = absolute ? *absolute : "";
    }
    if (pref("attach_signature", "false") == "true" && !file.empty()) {
        account.source = found.unknownKey.empty() ? Source::kFile : Source::kUnplacedFile;
        account.value = file;
    } else if (pref("attach_signature", "false") != "true") {
        account.notes.push_back(std::string(kAttachOff));
    }
    // Thunderbird takes a signature file as HTML by its name alone; htmlSigFormat is for the identity's own text.
    const bool composesHtml = pref("compose_html", "true") != "false";
    const CheckedTargetKind wantedKind = composesHtml ? CheckedTargetKind::kHtml : CheckedTargetKind::kPlainText;
    const Verdict verdict = Judge(targets, account.source, account.value);
    if (verdict.right) {
        if (verdict.target->kind == CheckedTargetKind::kPlainText && engine::IsHtmlFileName(account.value)) {
            account.notes.push_back(std::string(kHtmlByName));
        }
        if (verdict.target->kind == CheckedTargetKind::kHtml && !composesHtml) {
            account.notes.push_back(std::string(kHtmlInPlain));
        }
        const CheckedTarget* html = targets.Preferred(CheckedTargetKind::kHtml);
        if (verdict.target->kind == CheckedTargetKind::kPlainText && composesHtml && html &&
            html->kind == CheckedTargetKind::kHtml) {
            account.notes.push_back(std::string(kTextInHtml) + html->key + " (" + html->path + ")");
        }
        if (pref("suppress_sigsep", "false") == "true" && !verdict.target->ownSeparator) {
            account.notes.push_back(std::string(kSuppressedSeparator));
        }
        if (pref("sig_bottom", "true") == "false") {
            account.notes.push_back(std::string(kSigOnTop));
        }
    } else if (const std::string wanted = WantedFile(targets, wantedKind); !wanted.empty()) {
        const std::string prefix = "user_pref(\"" + std::string(kIdentityPrefix) + id + ".";
        const std::string rel = ProfileRelative(wanted, profileFolder);
        account.change = std::string(kThunderbirdWhere) + prefix + "attach_signature\", true); " + prefix +
                         "sig_file\", " + JsString(wanted) + ");" +
                         (rel.empty() ? "" : " " + prefix + "sig_file-rel\", " + JsString(rel) + ");");
        const std::string key = std::string(kIdentityPrefix) + id + ".";
        account.edit = {ChangeKind::kPreferences,
                        platform::PathInFolder(profileFolder, "user.js"),
                        "",
                        {{key + "attach_signature", "true"}, {key + "sig_file", JsString(wanted)}}};
        if (!rel.empty()) {
            account.edit.values.emplace_back(key + "sig_file-rel", JsString(rel));
        }
    }
    return account;
}

}  // namespace

ClientFindings ReadThunderbird(const ClientPlaces& places, const CheckedTargets& targets) {
    const std::string& root = places.thunderbirdRoot;
    ClientFindings findings(std::string(kThunderbird), root);
    const std::string profilesPath = platform::PathInFolder(root, "profiles.ini");
    const IniFile profiles = ReadClientIniFile(profilesPath, findings);
    if (!findings.found) {
        return findings;
    }
    for (const IniSection& section : profiles.sections) {
        if (section.name.rfind("Profile", 0) != 0 || section.Value("Path").empty()) {
            continue;
        }
        const std::string path = section.Value("Path");
        // A relative profile keeps its local data under the local root by the same way; another keeps it in itself.
        const bool relative = section.Value("IsRelative", "1") == "1";
        const ProfileFolders folders{relative ? platform::PathInFolder(root, path) : path,
                                     relative ? platform::PathInFolder(places.thunderbirdLocalRoot, path) : path,
                                     places.home, places.tempFolder};
        ProfilePrefs prefs;
        ReadPreferences(platform::PathInFolder(folders.profile, "prefs.js"), prefs, findings.problems, findings.budget);
        ReadPreferences(platform::PathInFolder(folders.profile, "user.js"), prefs, findings.problems, findings.budget);
        // The identities in the order the accounts list them, then any other that carries an address.
        std::vector<std::string> ids;
        std::set<std::string> seen;
        auto add = [&](const std::string& id) {
            if (!id.empty() && id != "default" && seen.insert(id).second) {
                ids.push_back(id);
            }
        };
        for (const std::string& account : CommaList(prefs.Text("mail.accountmanager.accounts"))) {
            for (const std::string& id : CommaList(prefs.Text("mail.account." + account + ".identities"))) {
                add(id);
            }
        }
        for (const auto* kept : {&prefs.user, &prefs.defaults}) {
            for (const auto& [name, value] : *kept) {
                const std::size_t dot = name.find('.', kIdentityPrefix.size());
                if (name.rfind(kIdentityPrefix, 0) == 0 && dot != std::string::npos &&
                    name.compare(dot, std::string::npos, ".useremail") == 0) {
                    add(name.substr(kIdentityPrefix.size(), dot - kIdentityPrefix.size()));
                }
            }
        }
        for (const std::string& id : ids) {
            Account account = IdentityAccount(id, prefs, folders, targets);
            account.name = section.Value("Name", path) + ": " + account.name;
            findings.AddAccount(std::move(account));
        }
    }
    return findings;
}

}  // namespace mailcheck
