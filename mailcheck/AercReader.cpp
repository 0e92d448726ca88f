// aerc: accounts.conf, one section per account, with signature-cmd taking the place of signature-file.
#include "engine/Settings.h"
#include "mailcheck/IniFile.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailcheck/Readers.h"

namespace mailcheck {

ClientFindings ReadAerc(const std::string& configHome, const std::string& home, const Targets& targets) {
    const std::string path = engine::PathInFolder(engine::PathInFolder(configHome, "aerc"), "accounts.conf");
    ClientFindings findings(std::string(kAerc), path);
    const IniFile file = ReadClientIniFile(path, findings);
    if (!findings.found) {
        return findings;
    }
    for (const IniSection& section : file.sections) {
        Account account;
        account.name = section.name;
        if (const std::string command = section.Value("signature-cmd"); !command.empty()) {
            account.source = Source::kCommand;
            account.value = command;
        } else if (const std::string signature = section.Value("signature-file"); !signature.empty()) {
            account.source = Source::kFile;
            account.value = ExpandHome(signature, home);
        }
        const Verdict verdict = Judge(targets, account.source, account.value);
        // aerc puts what it is given into a plain-text body as it is.
        const bool html =
            verdict.right && (account.source == Source::kCommand ? verdict.run.printsHtml
                                                                 : verdict.target->kind != TargetKind::kPlainText);
        if (html) {
            account.notes.push_back(std::string(kHtmlToPlainClient));
        }
        // Its best recipe: the launcher's --print for every message, its errors shown in the message.
        const Target* text = targets.Preferred();
        const Target* asked = targets.Numbered(verdict.run.number);
        const Target* printed = asked && asked->kind == TargetKind::kPlainText ? asked : text;
        if (!verdict.settingsChange.empty()) {
            account.change = verdict.settingsChange;
            account.edit = verdict.settingsEdit;
        } else if ((!verdict.right || html) && targets.HasSettings() && printed &&
                   printed->kind == TargetKind::kPlainText) {
            account.change = std::string(kSettingsWhere) + path + std::string(kAercSection) + section.name +
                             "]: signature-cmd = " + targets.PrintCommand(printed->number == 1 ? 0 : printed->number) +
                             " 2>&1 || true";
            account.edit = {ChangeKind::kIniKeys,
                            path,
                            section.name,
                            {{"signature-cmd",
                              targets.PrintCommand(printed->number == 1 ? 0 : printed->number) + " 2>&1 || true"}}};
        }
        findings.AddAccount(std::move(account));
    }
    return findings;
}

}  // namespace mailcheck
