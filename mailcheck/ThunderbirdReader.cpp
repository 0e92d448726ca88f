// Thunderbird: the profiles in profiles.ini, and in each profile the identities' signature preferences from
// prefs.js, overridden by user.js as Thunderbird does at its start.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>

#include "engine/forms/Letters.h"
#include "engine/model/Settings.h"
#include "mailcheck/IniFile.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailcheck/Readers.h"
#include "platform/PathParts.h"
#include "platform/ProfileSyntax.h"
#include "platform/System.h"

namespace mailcheck {

namespace {

constexpr std::string_view kIdentityPrefix = "mail.identity.";
constexpr std::string_view kDefaultIdentity = "mail.identity.default.";

// A JavaScript string literal at text[at] (its quote); the position after it, or npos where it is not closed.
std::size_t StringLiteral(std::string_view text, std::size_t at, std::string& value) {
    const char quote = text[at];
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == quote) {
            return i + 1;
        }
        if (c != '\\') {
            value += c;
            continue;
        }
        if (++i == text.size()) {
            break;
        }
        const char e = text[i];
        if (e == 'n') {
            value += '\n';
        } else if (e == 't') {
            value += '\t';
        } else if ((e == 'u' && i + 4 < text.size()) || (e == 'x' && i + 2 < text.size())) {
            const std::size_t digits = e == 'u' ? 4 : 2;
            unsigned code = 0;
            const char* first = text.data() + i + 1;
            if (std::from_chars(first, first + digits, code, 16).ptr != first + digits) {
                return std::string_view::npos;
            }
            engine::AppendUtf8(value, code);
            i += digits;
        } else {
            value += e;
        }
    }
    return std::string_view::npos;
}

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    return at;
}

// One preference line, `user_pref("name", value);` (or pref, sticky_pref); false for any other line.
bool PreferenceLine(std::string_view line, std::string& name, std::string& value) {
    std::size_t at = SkipBlanks(line, 0);
    for (std::string_view call : {"user_pref", "sticky_pref", "pref"}) {
        if (line.substr(at, call.size()) == call) {
            at += call.size();
            break;
        }
        if (call == "pref") {
            return false;
        }
    }
    at = SkipBlanks(line, at);
    if (at >= line.size() || line[at] != '(') {
        return false;
    }
    at = SkipBlanks(line, at + 1);
    if (at >= line.size() || line[at] != '"' || (at = StringLiteral(line, at, name)) == std::string_view::npos) {
        return false;
    }
    at = SkipBlanks(line, at);
    if (at >= line.size() || line[at] != ',') {
        return false;
    }
    at = SkipBlanks(line, at + 1);
    if (at < line.size() && (line[at] == '"' || line[at] == '\'')) {
        if ((at = StringLiteral(line, at, value)) == std::string_view::npos) {
            return false;
        }
    } else {
        const std::size_t end = line.find(')', at);
        if (end == std::string_view::npos) {
            return false;
        }
        value = std::string(platform::TrimBlanks(line.substr(at, end - at)));
        if (value != "true" && value != "false" && value.find_first_not_of("-0123456789") != std::string::npos) {
            return false;
        }
        at = end;
    }
    at = SkipBlanks(line, at);
    return at < line.size() && line[at] == ')';
}

bool IsComment(std::string_view line) {
    const std::string_view trimmed = platform::TrimBlanks(line);
    return trimmed.empty() || trimmed.substr(0, 2) == "//" || trimmed[0] == '#' || trimmed.substr(0, 2) == "/*" ||
           trimmed[0] == '*';
}

// The identities' preferences of one file into prefs; what could not be read goes to problems.
void ReadPreferences(const std::string& path, std::map<std::string, std::string>& prefs,
                     std::vector<std::string>& problems, ReadBudget& budget) {
    if (!platform::FileExists(path) || !budget.OpenFile()) {
        return;
    }
    std::size_t brokenLines = 0;
    std::size_t firstBroken = 0;
    const FileRead read = ReadLines(
        path,
        [&](std::string_view line, std::size_t number) {
            std::string name;
            std::string value;
            if (PreferenceLine(line, name, value)) {
                if ((name.rfind(kIdentityPrefix, 0) == 0 || name.rfind("mail.account.", 0) == 0 ||
                     name == "mail.accountmanager.accounts")) {
                    // A preference set again costs only what its value grew by.
                    const auto found = prefs.find(name);
                    const std::size_t had = found == prefs.end() ? 0 : found->second.size();
                    const std::size_t cost = found == prefs.end() ? name.size() + value.size() + 64
                                             : value.size() > had ? value.size() - had
                                                                  : 0;
                    if (budget.Keep(cost)) {
                        prefs[name] = value;
                    }
                }
            } else if (!IsComment(line)) {
                firstBroken = brokenLines++ == 0 ? number : firstBroken;
            }
        },
        kMostBytes, &budget);
    if (read.error != platform::kNoError) {
        problems.push_back(CannotRead(path, read.error));
    } else if (read.cut && !budget.Spent()) {
        problems.push_back(FileCut(path));
    }
    if (brokenLines) {
        problems.push_back(path + ": " + std::to_string(brokenLines) + " " + std::string(kUnreadablePrefLines) +
                           std::to_string(firstBroken));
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

bool EndsWithHtml(const std::string& path) {
    std::string lower;
    for (char c : path) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    auto ends = [&lower](std::string_view end) {
        return lower.size() >= end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0;
    };
    return ends(".htm") || ends(".html");
}

// A relative file preference, "[KEY]descriptor": the descriptor ('/' between its parts) under the folder that KEY
// names; empty where it is none that can be read, and Thunderbird then takes the absolute one.
std::string RelativeFile(const std::string& value, const std::string& profileFolder, const std::string& home) {
    const std::size_t close = value.find(']');
    if (value.empty() || value[0] != '[' || close == std::string::npos) {
        return "";
    }
    const std::string key = value.substr(1, close - 1);
    const std::string base = key == "ProfD" ? profileFolder : key == "Home" ? home : "";
    if (base.empty()) {
        return "";
    }
    std::string descriptor = value.substr(close + 1);
    if (platform::PathSeparator() != '/') {
        std::replace(descriptor.begin(), descriptor.end(), '/', platform::PathSeparator());
    }
    // The descriptor climbs out of the profile with "..", as Thunderbird writes it for a file elsewhere.
    return std::filesystem::path(platform::PathInFolder(base, descriptor)).lexically_normal().string();
}

// The relative form Thunderbird's own dialog writes beside sig_file, and reads first: "[ProfD]" and the way from
// the profile folder to path; empty where there is none (another drive). The way starts from the profile folder as
// profiles.ini gives it, which Thunderbird puts it under as it stands, not from where a link there leads.
std::string ProfileRelative(const std::string& path, const std::string& profileFolder) {
    const std::filesystem::path relative = std::filesystem::path(path).lexically_normal().lexically_relative(
        std::filesystem::path(profileFolder).lexically_normal());
    return relative.empty() ? "" : "[ProfD]" + relative.generic_string();
}

Account IdentityAccount(const std::string& id, const std::map<std::string, std::string>& prefs,
                        const std::string& profileFolder, const std::string& home, const CheckedTargets& targets) {
    // The identity's own preference, else the one that mail.identity.default gives every identity.
    auto own = [&](const std::string& field) -> const std::string* {
        const auto found = prefs.find(std::string(kIdentityPrefix) + id + "." + field);
        return found == prefs.end() ? nullptr : &found->second;
    };
    auto pref = [&](const std::string& field, const std::string& fallback = "") {
        const std::string* value = own(field);
        if (!value) {
            const auto common = prefs.find(std::string(kDefaultIdentity) + field);
            value = common == prefs.end() ? nullptr : &common->second;
        }
        return value ? *value : fallback;
    };
    Account account;
    account.name = pref("useremail", id) + " (" + id + ")";
    // Thunderbird takes the file from the identity's own preferences, the relative one first.
    const std::string* relative = own("sig_file-rel");
    std::string file = relative ? RelativeFile(*relative, profileFolder, home) : "";
    if (file.empty()) {
        const std::string* absolute = own("sig_file");
        file = absolute ? *absolute : "";
    }
    if (pref("attach_signature", "false") == "true" && !file.empty()) {
        account.source = Source::kFile;
        account.value = file;
    } else if (pref("attach_signature", "false") != "true") {
        account.notes.push_back(std::string(kAttachOff));
    }
    // Thunderbird takes a signature file as HTML by its name alone; htmlSigFormat is for the identity's own text.
    const bool composesHtml = pref("compose_html", "true") != "false";
    const CheckedTargetKind wantedKind = composesHtml ? CheckedTargetKind::kHtml : CheckedTargetKind::kPlainText;
    const Verdict verdict = Judge(targets, account.source, account.value);
    if (verdict.right) {
        if (verdict.target->kind == CheckedTargetKind::kPlainText && EndsWithHtml(account.value)) {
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

ClientFindings ReadThunderbird(const std::string& root, const std::string& home, const CheckedTargets& targets) {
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
        const std::string folder = section.Value("IsRelative", "1") == "1" ? platform::PathInFolder(root, path) : path;
        std::map<std::string, std::string> prefs;
        ReadPreferences(platform::PathInFolder(folder, "prefs.js"), prefs, findings.problems, findings.budget);
        ReadPreferences(platform::PathInFolder(folder, "user.js"), prefs, findings.problems, findings.budget);
        // The identities in the order the accounts list them, then any other that carries an address.
        std::vector<std::string> ids;
        std::set<std::string> seen;
        auto add = [&](const std::string& id) {
            if (!id.empty() && id != "default" && seen.insert(id).second) {
                ids.push_back(id);
            }
        };
        for (const std::string& account : CommaList(prefs["mail.accountmanager.accounts"])) {
            for (const std::string& id : CommaList(prefs["mail.account." + account + ".identities"])) {
                add(id);
            }
        }
        for (const auto& [name, value] : prefs) {
            const std::size_t dot = name.find('.', kIdentityPrefix.size());
            if (name.rfind(kIdentityPrefix, 0) == 0 && dot != std::string::npos &&
                name.compare(dot, std::string::npos, ".useremail") == 0) {
                add(name.substr(kIdentityPrefix.size(), dot - kIdentityPrefix.size()));
            }
        }
        for (const std::string& id : ids) {
            Account account = IdentityAccount(id, prefs, folder, home, targets);
            account.name = section.Value("Name", path) + ": " + account.name;
            findings.AddAccount(std::move(account));
        }
    }
    return findings;
}

}  // namespace mailcheck
