// Claws Mail: accountrc, one [Account: N] section per account, its signature a file, a command or text of its own.
#include "engine/Settings.h"
#include "mailcheck/IniFile.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailcheck/Readers.h"

namespace mailcheck {

ClientFindings ReadClaws(const std::string& home, const Targets& targets) {
    const std::string path = engine::PathInFolder(engine::PathInFolder(home, ".claws-mail"), "accountrc");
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
        const std::string signature = section.Value("signature_path", "~/.signature");
        if (type == "2") {
            account.notes.push_back(std::string(kClawsInline));
        } else if (!signature.empty()) {
            account.source = type == "1" ? Source::kCommand : Source::kFile;
            account.value = type == "1" ? signature : ExpandHome(signature, home);
        }
        const bool right = Judge(targets, account.source, account.value).right;
        if (right && section.Value("auto_signature", "1") == "0") {
            account.notes.push_back(std::string(kClawsAutoOff));
        }
        const std::string wanted = WantedFile(targets);
        if (!right && !wanted.empty()) {
            account.change =
                std::string(kClawsWhere) + section.name + "]: signature_type=0 and signature_path=" + wanted;
            account.edit = {
                ChangeKind::kIniKeys, path, section.name, {{"signature_type", "0"}, {"signature_path", wanted}}};
        }
        findings.AddAccount(std::move(account));
    }
    return findings;
}

}  // namespace mailcheck
