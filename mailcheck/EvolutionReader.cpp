// Evolution: the identities among the sources, each naming a signature by its uid, whose text is the file of
// that name in the signatures folder (a link there to a file is followed; an executable file is a script that
// Evolution runs for every message).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/model/Settings.h"
#include "mailcheck/IniFile.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailcheck/Readers.h"
#include "platform/PathParts.h"
#include "platform/ProfileSyntax.h"
#include "platform/System.h"

namespace mailcheck {

namespace {

constexpr std::size_t kMostScriptCommands = 16;

// The interpreter a script's first line names: the program's name, or what env is asked to run.
bool RunByShell(std::string_view firstLine) {
    const std::vector<std::string> words = CommandWords(std::string(firstLine.substr(2)));
    std::size_t at = 0;
    auto name = [&words](std::size_t i) { return platform::FileNameOf(words[i]); };
    if (!words.empty() && name(0) == "env") {
        for (at = 1; at < words.size() && (words[at][0] == '-' || words[at].find('=') != std::string::npos);) {
            ++at;
        }
    }
    const std::string interpreter = at < words.size() ? name(at) : "";
    return interpreter == "sh" || interpreter == "bash" || interpreter == "dash";
}

// The commands a shell script runs, up to the one that it execs (the shell ends there: no line after it runs),
// continued lines joined; none for a script of another interpreter.
std::vector<std::string> ScriptCommands(const std::string& path, ReadBudget& budget) {
    std::vector<std::string> commands;
    bool shell = true;
    bool execed = false;
    std::string logical;
    if (!budget.OpenFile()) {
        return {};
    }
    ReadLines(
        path,
        [&](std::string_view line, std::size_t number) {
            if (number == 1 && line.rfind("#!", 0) == 0) {
                shell = RunByShell(line);
                return;
            }
            if (execed || commands.size() >= kMostScriptCommands) {
                return;
            }
            if (!line.empty() && line.back() == '\\' && logical.size() < kMostLineBytes) {
                logical += line.substr(0, line.size() - 1);
                return;
            }
            logical += line;
            const std::string trimmed(platform::TrimBlanks(logical));
            logical.clear();
            if (!trimmed.empty() && trimmed[0] != '#') {
                commands.push_back(trimmed);
                execed = trimmed.rfind("exec ", 0) == 0;
            }
        },
        kMostBytes, &budget);
    if (!shell) {
        return {};
    }
    return commands;
}

// A script's command as the check judges it: its one command without the exec, or its commands parted by "; ".
// The check finds the launcher in a command's first; where it runs this folder's --print only after another
// command, that command is put first, so that the verdict is this launcher's with other commands that may print too
// (never "none of this folder's signatures", which would have the setup replace a signature that rotates).
std::string ScriptCommand(std::vector<std::string> commands, const CheckedTargets& targets) {
    auto withoutExec = [](const std::string& command) {
        return command.rfind("exec ", 0) == 0 ? std::string(platform::TrimBlanks(command.substr(5))) : command;
    };
    auto joined = [&commands]() {
        std::string line;
        for (const std::string& command : commands) {
            line += (line.empty() ? "" : "; ") + command;
        }
        return line;
    };
    if (commands.size() <= 1) {
        return commands.empty() ? "" : withoutExec(commands.front());
    }
    if (targets.ReadCommand(joined(), true).outcome != PrintRun::Outcome::kOther) {
        return joined();
    }
    const auto launcher = std::find_if(commands.begin() + 1, commands.end(), [&](const std::string& command) {
        return targets.ReadCommand(withoutExec(command), true).outcome == PrintRun::Outcome::kThisFolder;
    });
    if (launcher != commands.end()) {
        std::rotate(commands.begin(), launcher, launcher + 1);
        commands.front() = withoutExec(commands.front());
    }
    return joined();
}

// The new script's path in the settings folder: signature.sh, or signature-2.sh and on where a file of that name is
// there already that is not this very script (the user's own, which the setup would otherwise write over; one
// with these lines is a setup's, and taken again, so that a second setup finds its files).
std::string NewScriptPath(const std::string& folder, const std::string& script) {
    auto taken = [&script](const std::string& path) {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        std::string head(script.size() + 1, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        return head.substr(0, static_cast<std::size_t>(in.gcount())) != script;
    };
    std::string path = platform::PathInFolder(folder, "signature.sh");
    for (int number = 2; taken(path); ++number) {
        path = platform::PathInFolder(folder, "signature-" + std::to_string(number) + ".sh");
    }
    return path;
}

// This folder's --print, with other commands that may print too: the signature rotates, and the user's lines
// around it are theirs, so the setup leaves it as it is.
bool Rotates(const PrintRun& run) {
    return run.outcome == PrintRun::Outcome::kUnjudged && run.detail != kShellUnfollowed;
}

}  // namespace

ClientFindings ReadEvolution(const std::string& configHome, const CheckedTargets& targets) {
    const std::string root = platform::PathInFolder(configHome, "evolution");
    const std::string sources = platform::PathInFolder(root, "sources");
    const std::string signatures = platform::PathInFolder(root, "signatures");
    ClientFindings findings(std::string(kEvolution), root);
    if (!platform::FolderExists(sources) && !platform::FolderExists(signatures)) {
        return findings;
    }
    findings.found = true;
    std::error_code error;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(sources, error)) {
        if (entry.path().extension() == ".source") {
            files.push_back(entry.path().string());
        }
        // More than the budget lets be read are not listed either.
        if (files.size() > ReadBudget::kMostFiles) {
            break;
        }
    }
    std::sort(files.begin(), files.end());
    for (const std::string& sourcePath : files) {
        const IniFile file = ReadIniFile(sourcePath, findings.budget);
        if (file.read.error != platform::kNoError) {
            findings.problems.push_back(CannotRead(sourcePath, file.read.error));
            continue;
        }
        for (const IniSection& section : file.sections) {
            if (section.name != "Mail Identity") {
                continue;
            }
            Account account;
            account.name = section.Value("Address", sourcePath);
            const std::string uid = section.Value("SignatureUid", "none");
            const std::string signature = platform::PathInFolder(signatures, uid);
            const bool named = uid != "none" && uid != "autogenerated" && !uid.empty();
            bool script = false;
            bool scriptRead = false;  // the script's commands are known, and judged
            if (named) {
                if (!platform::FileExists(signature)) {
                    account.notes.push_back(std::string(kEvolutionNoFile) + signature);
                } else {
                    const std::filesystem::perms perms = std::filesystem::status(signature, error).permissions();
                    script = (perms & std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
                    account.source = script ? Source::kCommand : Source::kFile;
                    account.value = signature;
                }
            }
            if (script) {
                // "Add Script" leaves a link to the user's script, which Evolution runs for every message.
                account.script = platform::ResolvedPath(signature);
                const std::string command = ScriptCommand(ScriptCommands(account.script, findings.budget), targets);
                account.value = command.empty() ? account.script : command;
                scriptRead = !command.empty();
            }
            const Verdict verdict = Judge(targets, account.source, account.value);
            // Evolution takes what a script prints as HTML.
            const bool text = verdict.right && script && !verdict.run.printsHtml;
            if (text) {
                account.notes.push_back(std::string(kEvolutionTextAsHtml));
            }
            const CheckedTarget* html = targets.Preferred(CheckedTargetKind::kHtml);
            const std::string wanted = !targets.HasSettings() || !html
                                           ? ""
                                           : targets.PrintCommand(html->number == 1 ? 0 : html->number,
                                                                  html->kind != CheckedTargetKind::kHtml);
            if (!verdict.settingsChange.empty()) {
                account.change = verdict.settingsChange;
                account.edit = verdict.settingsEdit;
            } else if ((!verdict.right || text) && !wanted.empty() && !Rotates(verdict.run)) {
                // A script the check cannot judge may well print this folder's signature: it is not written over,
                // a new one is proposed beside this folder's settings. Only a script of one other program, or one
                // that runs this launcher as the check reads it, is judged.
                const bool judged = verdict.run.outcome == PrintRun::Outcome::kOther
                                        ? ShellCommands(account.value).size() == 1
                                        : verdict.run.outcome != PrintRun::Outcome::kUnjudged;
                const bool overwrite = scriptRead && judged;
                const std::string script = "#!/bin/sh\nexec " + wanted + "\n";
                const std::string scriptPath =
                    overwrite ? account.script : NewScriptPath(platform::FolderOf(targets.SettingsPath()), script);
                account.change = std::string(kEvolutionScript) + scriptPath + std::string(kEvolutionScriptMiddle) +
                                 "#!/bin/sh; exec " + wanted + (overwrite ? "" : std::string(kEvolutionChoose));
                account.edit = overwrite
                                   ? ClientChange{ChangeKind::kWholeFile, scriptPath, "", {{"", script}}, true}
                                   : ClientChange{ChangeKind::kEvolutionScript, scriptPath, sourcePath, {{"", script}}};
            }
            findings.AddAccount(std::move(account));
        }
    }
    return findings;
}

}  // namespace mailcheck
