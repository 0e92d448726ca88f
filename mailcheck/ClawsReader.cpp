// Claws Mail: accountrc, one [Account: N] section per account, its signature a file, a command or text of its own.
#include "engine/model/Settings.h"
#include "mailcheck/IniFile.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailcheck/Readers.h"
#include "platform/PathParts.h"

namespace mailcheck {

namespace {

// Claws Mail takes a signature file's path as it is written: a relative one from the home folder, and a "~" in it
// is a folder's name like any other.
std::string ClawsFile(const std::string& path, const std::string& home) {
    return !path.empty() && path.front() == '/' ? path : platform::PathInFolder(home, path);
}

}  // namespace

ClientFindings ReadClaws(const std::string& home, const CheckedTargets& targets) {
    const std::string path = platform::PathInFolder(platform::PathInFolder(home, ".claws-mail"), "accountrc");
    ClientFindings findings(std::string(kClaws), path);
    const IniFile file = ReadClientIniFile(path, findings);
    if (!findings.found) {
        return findings;
    }
    for (const IniSection& section : file.sections) {
        if (section.name.rfind("Account:", 0) != 0) {
            continue;
        }
        Account account;
        account.name = section.Value("address", section.Value("account_name", section.name));
        const std::string type = section.Value("signature_type", "0");
        // Claws Mail puts the home folder for the "~" of its own default only: a path written in accountrc it
        // takes as it stands, and a command it runs itself, without a shell.
        const std::string signature =
            section.Has("signature_path") ? section.Value("signature_path") : ExpandHome("~/.signature", home);
        const bool file = type != "1" && type != "2";
        if (type == "2") {
            account.notes.push_back(std::string(kClawsInline));
        } else if (!signature.empty()) {
            // Claws Mail runs a signature command itself, without a shell.
            account.source = file ? Source::kFile : Source::kProgram;
            account.value = file ? ClawsFile(signature, home) : signature;
        }
        // A file of this folder named from "~" needs its path written out; the change below gives the better recipe.
        if (const std::string expanded = ExpandHome(signature, home);
            file && expanded != signature && Judge(targets, Source::kFile, expanded).right) {
            account.notes.push_back(std::string(kClawsNoHome) + expanded);
        }
        const Verdict verdict = Judge(targets, account.source, account.value);
        if (const std::string note = Utf8Note(verdict); !note.empty()) {
            account.notes.push_back(note);
        }
        if (verdict.right && section.Value("auto_signature", "1") == "0") {
            account.notes.push_back(std::string(kClawsAutoOff));
        }
        // Claws Mail puts its signature_separator (by default "-- ") above the signature.
        const bool clawsSeparator =
            !section.Has("signature_separator") || !section.Value("signature_separator").empty();
        const CheckedTarget* text = targets.Preferred();
        const CheckedTarget* written = verdict.right ? verdict.target : text;
        std::vector<std::pair<std::string, std::string>> separator;
        if (written && written->ownSeparator && clawsSeparator) {
            (verdict.right ? account.notes.push_back(std::string(kClawsTwoSeparators)) : void());
            separator = {{"signature_separator", ""}};
        } else if (written && !written->ownSeparator && !clawsSeparator) {
            (verdict.right ? account.notes.push_back(std::string(kClawsNoSeparator)) : void());
            separator = {{"signature_separator", "-- "}};
        }
        // Its best recipe: the launcher's --print, which Claws Mail runs for every message.
        std::vector<std::pair<std::string, std::string>> keys;
        if (!verdict.settingsChange.empty()) {
            account.change = verdict.settingsChange;
            account.edit = verdict.settingsEdit;
        } else if (!verdict.right && targets.HasSettings() && text && text->kind == CheckedTargetKind::kPlainText) {
            keys = {{"signature_type", "1"},
                    {"signature_path", targets.PrintCommand(text->number == 1 ? 0 : text->number)}};
        }
        if (account.change.empty() && (!keys.empty() || verdict.right)) {
            keys.insert(keys.end(), separator.begin(), separator.end());
        }
        if (!keys.empty()) {
            account.change = std::string(kSettingsWhere) + path + std::string(kClawsWhere) + section.name + "]: ";
            for (const auto& [key, value] : keys) {
                account.change += (&key == &keys.front().first ? "" : " and ") + key + "=" + value;
            }
            account.edit = {ChangeKind::kIniKeys, path, section.name, keys};
        }
        findings.AddAccount(std::move(account));
    }
    return findings;
}

}  // namespace mailcheck
