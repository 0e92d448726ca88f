// aerc: accounts.conf, one section per account, with signature-cmd taking the place of signature-file.
#include <map>

#include "engine/model/Settings.h"
#include "mailcheck/IniFile.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailcheck/Readers.h"
#include "platform/PathParts.h"

namespace mailcheck {

namespace {

bool Surrounded(const std::string& value, char quote) {
    return value.size() >= 2 && value.front() == quote && value.find(quote, 1) == value.size() - 1;
}

}  // namespace

std::string AercValue(const std::string& written) {
    // aerc's key file reader: a value in ` or """ is taken whole; else it ends at the first # or ; (a comment),
    // and then loses one pair of surrounding quotes.
    for (const std::string quote : {"\"\"\"", "`"}) {
        if (const std::size_t end = written.rfind(quote);
            written.rfind(quote, 0) == 0 && end != std::string::npos && end >= quote.size()) {
            return written.substr(quote.size(), end - quote.size());
        }
    }
    std::string value = written.substr(0, written.find_first_of("#;"));
    value.erase(value.find_last_not_of(" \t") + 1);
    return Surrounded(value, '"') || Surrounded(value, '\'') ? value.substr(1, value.size() - 2) : value;
}

std::string AercWritten(const std::string& value) {
    if (value.find_first_of("#;") == std::string::npos && !Surrounded(value, '"') && !Surrounded(value, '\'') &&
        value.rfind("`", 0) != 0 && value.rfind("\"\"\"", 0) != 0) {
        return value;
    }
    for (const std::string quote : {"`", "\"\"\""}) {
        if (value.find(quote) == std::string::npos) {
            return quote + value + quote;
        }
    }
    return "";
}

ClientFindings ReadAerc(const std::string& configHome, const std::string& home, const CheckedTargets& targets) {
    const std::string path = platform::PathInFolder(platform::PathInFolder(configHome, "aerc"), "accounts.conf");
    ClientFindings findings(std::string(kAerc), path);
    const IniFile file = ReadClientIniFile(path, findings, kEqualsOrColon);
    if (!findings.found) {
        return findings;
    }
    std::map<std::string, std::size_t> named;
    for (const IniSection& section : file.sections) {
        ++named[section.name];
    }
    // aerc takes a section named twice as one account.
    for (const IniSection& section : MergedSections(file.sections)) {
        Account account;
        account.name = section.name;
        if (const std::string command = AercValue(section.Value("signature-cmd")); !command.empty()) {
            account.source = Source::kCommand;
            account.value = command;
        } else if (const std::string signature = AercValue(section.Value("signature-file")); !signature.empty()) {
            account.source = Source::kFile;
            account.value = ExpandHome(signature, home);
        }
        const Verdict verdict = Judge(targets, account.source, account.value);
        // Where a change is to come, which of the sections holds the value that counts.
        if (!verdict.right && named[section.name] > 1) {
            account.notes.push_back(std::to_string(named[section.name]) + std::string(kAercSectionAgain));
        }
        // aerc puts what it is given into a plain-text body as it is.
        const bool html = verdict.right &&
                          (account.source == Source::kCommand ? verdict.run.printsHtml
                                                              : verdict.target->kind != CheckedTargetKind::kPlainText);
        if (html) {
            account.notes.push_back(std::string(kHtmlToPlainClient));
        }
        if (const std::string note = Utf8Note(verdict); !note.empty()) {
            account.notes.push_back(note);
        }
        // Its best recipe: the launcher's --print for every message, its errors shown in the message.
        const CheckedTarget* text = targets.Preferred();
        const CheckedTarget* asked = targets.Numbered(verdict.run.number);
        const CheckedTarget* printed = asked && asked->kind == CheckedTargetKind::kPlainText ? asked : text;
        if (!verdict.settingsChange.empty()) {
            account.change = verdict.settingsChange;
            account.edit = verdict.settingsEdit;
        } else if ((!verdict.right || html) && targets.HasSettings() && printed &&
                   printed->kind == CheckedTargetKind::kPlainText) {
            // Written so that aerc reads it back whole: a # or ; in the folder's name would start a comment.
            const std::string written =
                AercWritten(targets.PrintCommand(printed->number == 1 ? 0 : printed->number) + " 2>&1 || true");
            if (written.empty()) {
                account.notes.push_back(std::string(kAercCannotQuote));
            } else {
                account.change = std::string(kSettingsWhere) + path + std::string(kAercSection) + section.name +
                                 "]: signature-cmd = " + written;
                account.edit = {ChangeKind::kIniKeys,         path,  section.name,
                                {{"signature-cmd", written}}, false, std::string(kEqualsOrColon)};
            }
        }
        findings.AddAccount(std::move(account));
    }
    return findings;
}

}  // namespace mailcheck
