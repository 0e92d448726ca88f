// aerc: accounts.conf, one section per account, with signature-cmd taking the place of signature-file.
#include "engine/Settings.h"
#include "mailcheck/IniFile.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailcheck/Readers.h"
#include "platform/System.h"

namespace mailcheck {

ClientFindings ReadAerc(const std::string& configHome, const std::string& home, const Targets& targets) {
    const std::string path = engine::PathInFolder(engine::PathInFolder(configHome, "aerc"), "accounts.conf");
    ClientFindings findings(std::string(kAerc), path);
    if (!platform::FileExists(path)) {
        return findings;
    }
    findings.found = true;
    const IniFile file = ReadIniFile(path);
    if (file.read.error != platform::kNoError) {
        findings.problems.push_back(CannotRead(path, file.read.error));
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
        const std::string wanted = WantedFile(targets);
        const Verdict verdict = Judge(targets, account.source, account.value);
        if (verdict.printElsewhere) {
            account.change = std::string(kAercWhere) + section.name + "]: signature-cmd = " + targets.PrintCommand();
        } else if (!verdict.right && !wanted.empty()) {
            account.change = std::string(kAercWhere) + section.name + "]: signature-file = " + wanted +
                             (section.Has("signature-cmd") ? ", and no signature-cmd line" : "");
        }
        findings.accounts.push_back(std::move(account));
    }
    return findings;
}

}  // namespace mailcheck
