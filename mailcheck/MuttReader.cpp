// mutt and neomutt: the configuration file they read first, with every file it sources, split into commands and
// words as mutt splits them; the signature and sig_dashes as they stand once the files are read (what
// `mutt -Q signature` says), and each hook that sets another signature.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "engine/model/Settings.h"
#include "mailcheck/ClientFile.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailcheck/ProgramFile.h"
#include "mailcheck/Readers.h"
#include "platform/AsciiCase.h"
#include "platform/Environment.h"
#include "platform/PathParts.h"
#include "platform/System.h"

namespace mailcheck {

namespace {

constexpr int kMostSourceDepth = 16;

struct Word {
    std::string text;
    bool backtick = false;  // held a `command`, which the check does not run
};

// Splits the commands of one logical line (continuations joined) into words, as mutt's token reader does:
// blanks part words, ';' parts commands and '#' starts a comment outside quotes; a backslash takes the next
// character; single quotes keep everything, double quotes take backslash escapes; "$NAME" outside single quotes
// is the value of the user's variable my_NAME where one is set, else the environment's.
std::vector<std::vector<Word>> SplitCommands(std::string_view line, const std::map<std::string, std::string>& myVars) {
    std::vector<std::vector<Word>> commands(1);
    Word word;
    bool inWord = false;
    char quote = 0;
    auto endWord = [&] {
        if (inWord) {
            commands.back().push_back(word);
        }
        word = Word();
        inWord = false;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote == '\'') {
            if (c == '\'') {
                quote = 0;
            } else {
                word.text += c;
            }
            continue;
        }
        if (c == '\\' && i + 1 < line.size()) {
            const char e = line[++i];
            word.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            inWord = true;
        } else if (c == '"') {
            quote = quote ? 0 : '"';
            inWord = true;
        } else if (c == '\'' && !quote) {
            quote = '\'';
            inWord = true;
        } else if (c == '`') {
            const std::size_t end = line.find('`', i + 1);
            word.text +=
                std::string(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i + 1));
            word.backtick = true;
            inWord = true;
            i = end == std::string_view::npos ? line.size() : end;
        } else if (c == '$' && i + 1 < line.size() &&
                   (std::isalpha(static_cast<unsigned char>(line[i + 1])) || line[i + 1] == '_' ||
                    line[i + 1] == '{')) {
            const bool braced = line[i + 1] == '{';
            std::size_t end = i + (braced ? 2 : 1);
            while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) {
                ++end;
            }
            const std::string name(line.substr(i + (braced ? 2 : 1), end - i - (braced ? 2 : 1)));
            const auto mine = myVars.find(name);
            // A value that grows with every line (set my_a=$my_a$my_a) stays within one line's length.
            const std::string value = mine != myVars.end() ? mine->second : platform::EnvironmentValue(name);
            word.text += value.substr(0, kMostLineBytes - std::min(kMostLineBytes, word.text.size()));
            inWord = true;
            i = braced && end < line.size() ? end : end - 1;
        } else if (quote) {
            word.text += c;
        } else if (c == ' ' || c == '\t') {
            endWord();
        } else if (c == ';') {
            endWord();
            commands.emplace_back();
        } else if (c == '#') {
            break;
        } else if (c == '=' && inWord && !commands.back().empty() && commands.back().back().text != "=") {
            // "set name=value": the name ends at the sign, which stands as a word of its own.
            endWord();
            commands.back().push_back({"="});
        } else {
            word.text += c;
            inWord = true;
        }
    }
    endWord();
    return commands;
}

struct MuttState {
    std::string home;
    std::string folder;  // $folder, which "=" and "+" at the start of a path stand for
    std::map<std::string, std::string> myVars;
    const CheckedTargets* targets = nullptr;
    std::string signature;
    std::string signatureFile;  // where it was last set
    std::string rcFile;         // the user's own file, the first read
    bool sigDashes = true;
    std::vector<std::string> stack;
    ClientFindings* findings = nullptr;
    std::vector<Account> hooks;
    // The sig_dashes a send-hook for every message sets, which holds at sending over what the files set.
    std::optional<bool> everyMessageDashes;
    bool neomutt = false;     // neomutt takes a relative source from the sourcing file's folder, mutt from its own
    bool systemFile = false;  // reading the system's file, whose own commands are none of the user's settings
};

// A path as mutt expands it: "~/" the home, "=" and "+" the mail folder.
std::string ExpandPath(const std::string& path, const MuttState& state) {
    if (!path.empty() && (path[0] == '=' || path[0] == '+')) {
        return state.folder + (state.folder.empty() || state.folder.back() == '/' ? "" : "/") + path.substr(1);
    }
    return ExpandHome(path, state.home);
}

void ReadRcFile(MuttState& state, const std::string& path);

// A boolean's value as mutt takes it: yes or no in any case (neomutt also takes true, on and 1).
bool BooleanValue(const std::string& text) {
    const std::string value = platform::LowerCase(text);
    return value == "yes" || value == "true" || value == "on" || value == "1";
}

// The patterns of a send-hook that match every message.
bool IsEveryMessage(const std::string& pattern) { return pattern == "." || pattern == "~A"; }

// A name mutt takes for no variable: one of its commands (what a line joined to the next by a trailing backslash
// puts after a set), or a word of other letters than a variable's.
bool IsNoVariable(const std::string& name) {
    // mutt's commands whose names could be a variable's (the others hold a '-'); my_hdr is a user's variable there.
    constexpr std::string_view kCommands =
        " set unset reset toggle source macro bind color uncolor mono alias unalias mailboxes unmailboxes ignore "
        "unignore lists unlists subscribe unsubscribe hdr_order unhdr_order auto_view unauto_view alternative_order "
        "unalternative_order mime_lookup unmime_lookup push exec echo score unscore setenv unsetenv attachments "
        "unattachments spam nospam ";
    if (name.empty() || kCommands.find(" " + name + " ") != std::string_view::npos) {
        return true;
    }
    return !std::all_of(name.begin(), name.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// One command: a set of the signature or sig_dashes, a source, or a hook; inside a hook's command the signature it
// sets goes to hookSignature. False where mutt refuses it, and with it the rest of its line.
bool Command(MuttState& state, const std::vector<Word>& words, const std::string& where, bool inHook,
             std::string& hookSignature, bool& hookSet, std::optional<bool>& hookDashes) {
    if (words.empty()) {
        return true;
    }
    const std::string file = where.substr(0, where.rfind(':'));
    const std::string& verb = words[0].text;
    if (verb == "set" || verb == "unset" || verb == "reset" || verb == "toggle") {
        for (std::size_t i = 1; i < words.size(); ++i) {
            std::string name = words[i].text;
            // "?name" and "name?" ask for the value and change nothing; "&name" resets it, whatever the command.
            const bool query = !name.empty() && (name.front() == '?' || name.back() == '?');
            name = query ? name.substr(name.front() == '?' ? 1 : 0, name.size() - 1) : name;
            const bool ampersand = !name.empty() && name.front() == '&';
            const std::string how = ampersand ? "reset" : verb;
            name = ampersand ? name.substr(1) : name;
            const bool assigns = how == "set" && !query && i + 2 < words.size() && words[i + 1].text == "=";
            std::string value = assigns ? words[i + 2].text : "";
            if (assigns && words[i + 2].backtick) {
                state.findings->AddProblem(file + ": " + std::string(kBacktick) + value);
            }
            i += assigns ? 2 : 0;
            bool flag = how == "set";
            if (name.rfind("no", 0) == 0 && name != "no") {
                name = name.substr(2);
                flag = false;
            } else if (name.rfind("inv", 0) == 0) {
                name = name.substr(3);
                flag = !state.sigDashes;
            }
            if (how == "toggle") {
                flag = !state.sigDashes;
            }
            if (IsNoVariable(name)) {
                if (!state.systemFile) {
                    state.findings->AddProblem(where + ": " + std::string(kMuttRefusesLine) + verb + ": " + name +
                                               std::string(kMuttRefusesLineEnd));
                }
                return false;
            }
            if (query) {
                continue;
            }
            if (name.rfind("my_", 0) == 0 && !inHook) {
                if (assigns && state.findings->budget.Keep(name.size() + value.size() + 64)) {
                    state.myVars[name] = value;
                } else if (how == "unset") {
                    state.myVars.erase(name);
                }
            } else if (name == "folder" && assigns && !inHook) {
                state.folder = ExpandPath(value, state);
            } else if (name == "signature") {
                std::string signature = assigns        ? ExpandPath(value, state)
                                        : how == "set" ? state.signature
                                                       : ExpandHome("~/.signature", state.home);
                if (how == "unset") {
                    signature.clear();
                }
                if (inHook) {
                    hookSignature = signature;
                    hookSet = true;
                } else {
                    state.signature = signature;
                    state.signatureFile = file;
                }
            } else if (name == "sig_dashes") {
                const bool dashes = assigns ? BooleanValue(value) : how == "reset" ? true : flag;
                if (!inHook) {
                    state.sigDashes = dashes;
                } else {
                    hookDashes = dashes;
                }
            }
        }
    } else if (verb == "source" && !inHook) {
        for (std::size_t i = 1; i < words.size(); ++i) {
            std::string path = ExpandHome(words[i].text, state.home);
            if (!path.empty() && path.back() == '|') {
                if (!state.systemFile) {
                    state.findings->AddProblem(file + ": " + std::string(kSourceCommand) + path);
                }
                continue;
            }
            if (path.empty() || path[0] != '/') {
                // mutt reads it from the folder it is started in, which the check cannot know: the home folder,
                // where the pages start it, and said.
                if (!state.neomutt && !state.systemFile) {
                    state.findings->AddProblem(file + ": " + std::string(kSourceRelative) + path);
                }
                path = state.neomutt ? platform::PathBeside(file, path) : state.home + "/" + path;
            }
            ReadRcFile(state, path);
        }
    } else if ((verb == "send-hook" || verb == "send2-hook" || verb == "reply-hook" || verb == "folder-hook" ||
                verb == "account-hook" || verb == "message-hook") &&
               words.size() >= 3 && !inHook) {
        std::string signature;
        bool set = false;
        std::optional<bool> dashes;
        for (const auto& hookCommand : SplitCommands(words.back().text, state.myVars)) {
            if (!Command(state, hookCommand, where, true, signature, set, dashes)) {
                break;
            }
        }
        if (dashes && verb == "send-hook" && IsEveryMessage(words[1].text)) {
            state.everyMessageDashes = dashes;
        }
        if (set) {
            Account hook;
            hook.name = verb + " " + words[1].text;
            hook.source = signature.empty()         ? Source::kNothing
                          : signature.back() == '|' ? Source::kCommand
                                                    : Source::kFile;
            hook.value = hook.source == Source::kCommand ? signature.substr(0, signature.size() - 1) : signature;
            if (state.findings->budget.Keep(hook.name.size() + hook.value.size() + 256)) {
                state.hooks.push_back(std::move(hook));
            }
        }
    }
    return true;
}

void ReadRcFile(MuttState& state, const std::string& path) {
    const std::string resolved = platform::ResolvedPath(path);
    if (static_cast<int>(state.stack.size()) >= kMostSourceDepth ||
        std::find(state.stack.begin(), state.stack.end(), resolved) != state.stack.end()) {
        state.findings->AddProblem(std::string(kSourceTooDeep) + path);
        return;
    }
    if (!platform::FileExists(path)) {
        state.findings->AddProblem(CannotRead(path, platform::kFileNotFound));
        return;
    }
    // A file sourced again is read again, as mutt reads it, within the one budget of all the files.
    ReadBudget& budget = state.findings->budget;
    if (!budget.OpenFile()) {
        return;
    }
    state.stack.push_back(resolved);
    std::string logical;
    std::size_t firstLine = 0;
    const FileRead read = ReadLines(
        path,
        [&](std::string_view line, std::size_t number) {
            firstLine = logical.empty() ? number : firstLine;
            if (!line.empty() && line.back() == '\\') {
                // A continued line is kept no longer than any one line.
                if (logical.size() < kMostLineBytes) {
                    logical += line.substr(0, line.size() - 1);
                }
                return;
            }
            logical += line;
            std::string unusedSignature;
            bool unusedSet = false;
            std::optional<bool> unusedDashes;
            const std::string where = path + ":" + std::to_string(firstLine);
            for (const auto& command : SplitCommands(logical, state.myVars)) {
                if (!Command(state, command, where, false, unusedSignature, unusedSet, unusedDashes)) {
                    break;
                }
            }
            logical.clear();
        },
        kMostBytes, &budget);
    if (read.error != platform::kNoError) {
        state.findings->AddProblem(CannotRead(path, read.error));
    } else if (read.cut && !budget.Spent()) {
        state.findings->AddProblem(FileCut(path));
        state.findings->cut = true;
    }
    state.stack.pop_back();
}

std::string MuttQuoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        quoted += (c == '"' || c == '\\' || c == '$' || c == '`') ? std::string("\\") + c : std::string(1, c);
    }
    return quoted + "\"";
}

// The text target a command should print for a plain-text client: the first text target (0 for SigFile, as the
// launcher prints without --target); -1 where the settings name none.
int TextTargetNumber(const CheckedTargets& targets) {
    const CheckedTarget* text = targets.Preferred();
    if (!text || text->kind != CheckedTargetKind::kPlainText) {
        return -1;
    }
    return text->number == 1 ? 0 : text->number;
}

// The signature setting name as mutt will use it; withDashes: also sig_dashes against what it gives; withChange:
// a change of the signature itself is proposed (not where a hook sets it over this one).
Account SignatureAccount(const std::string& name, const std::string& signature, const MuttState& state,
                         const std::string& changeFile, bool withDashes, bool withChange) {
    const CheckedTargets& targets = *state.targets;
    Account account;
    account.name = name;
    account.source = signature.empty() ? Source::kNothing : signature.back() == '|' ? Source::kCommand : Source::kFile;
    account.value = account.source == Source::kCommand ? signature.substr(0, signature.size() - 1) : signature;
    const Verdict verdict = Judge(targets, account.source, account.value);
    // mutt puts what it is given into the body as it is: markup stays markup.
    const bool html =
        verdict.right && (account.source == Source::kCommand ? verdict.run.printsHtml
                                                             : verdict.target->kind != CheckedTargetKind::kPlainText);
    if (html) {
        account.notes.push_back(std::string(kHtmlToPlainClient));
    }
    const std::string charsetNote = Utf8Note(verdict);
    if (!charsetNote.empty()) {
        account.notes.push_back(charsetNote);
    }
    // The best recipe mutt has is the launcher's --print, run for every message, its errors shown in the message;
    // a found command's own target is kept where it is a text one. A command whose letters arrive broken from the
    // settings file's own bytes is given the same with the conversion they need, or without the one they do not.
    const bool charsetFault = !charsetNote.empty() && verdict.run.outcome == PrintRun::Outcome::kThisFolder &&
                              (verdict.run.number == 0 || verdict.target->charset == engine::TextCharset::kUnchanged);
    const bool fix = withChange && (!verdict.right || html || charsetFault);
    int number = TextTargetNumber(targets);
    const CheckedTarget* asked = verdict.run.number ? targets.Numbered(verdict.run.number) : nullptr;
    if (asked && asked->kind == CheckedTargetKind::kPlainText) {
        number = verdict.run.number;
    }
    const std::string wanted = targets.HasSettings() && number >= 0 ? targets.PrintCommand(number) : "";
    // What will be written decides: the header of the target the signature comes from, or of the one proposed.
    const CheckedTarget* written = fix ? targets.Numbered(number <= 0 ? 1 : number) : verdict.target;
    const bool ownSeparator = written && written->ownSeparator;
    const bool sigDashes = state.everyMessageDashes.value_or(state.sigDashes);
    std::string dashes;
    if (withDashes && sigDashes && ownSeparator) {
        (fix ? void() : account.notes.push_back(std::string(kTwoSeparators)));
        dashes = "set sig_dashes=no";
    } else if (withDashes && !sigDashes && !ownSeparator && written) {
        (fix ? void() : account.notes.push_back(std::string(kNoSeparator)));
        dashes = "set sig_dashes=yes";
    }
    // A send-hook for every message sets sig_dashes at sending, after every file: only a later one of its own
    // outdoes it.
    dashes = dashes.empty() || !state.everyMessageDashes ? dashes : "send-hook . " + MuttQuoted(dashes);
    // sig_dashes may be set again after the file that sets the signature: the end of the user's own file comes
    // after all of them.
    const std::string& file = dashes.empty() ? changeFile : state.rcFile;
    if (!verdict.settingsChange.empty()) {
        account.change = verdict.settingsChange;
        account.edit = verdict.settingsEdit;
    } else if (fix && !wanted.empty()) {
        // The page's recipe for an Orvo.ini written on Windows, where what the command prints is Windows-1252.
        const std::string signature =
            wanted + (targets.PrintsWindows1252(number) ? " 2>&1 | iconv -f WINDOWS-1252 -t UTF-8 |" : " 2>&1 |");
        account.change = std::string(kMuttWhere) + file + ": set signature=" + MuttQuoted(signature) +
                         (dashes.empty() ? "" : "; " + dashes);
        account.edit = {ChangeKind::kRcLines, file, "", {{"set signature=" + MuttQuoted(signature), "set signature="}}};
    } else if (!fix && !dashes.empty()) {
        account.change = std::string(kMuttWhere) + file + ": " + dashes;
        account.edit = {ChangeKind::kRcLines, file, "", {}};
    }
    if (account.edit.kind == ChangeKind::kRcLines && !dashes.empty()) {
        // The line it takes the place of starts as it does, up to the value.
        account.edit.values.emplace_back(dashes, dashes.substr(0, dashes.find('=') + 1));
    }
    return account;
}

// The first name of a versioned settings file (".muttrc-*" in the home folder, "muttrc-*" in mutt's folders) in
// folders; empty where there is none. A folder is looked through only so far.
std::string VersionedName(const std::vector<std::string>& folders) {
    constexpr std::size_t kMostNames = 4096;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string start = i == 0 ? ".muttrc-" : "muttrc-";
        std::error_code error;
        std::size_t looked = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folders[i], error)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > start.size() && name.rfind(start, 0) == 0) {
                return entry.path().string();
            }
            if (++looked >= kMostNames) {
                break;
            }
        }
    }
    return "";
}

}  // namespace

std::string ExpandHome(const std::string& path, const std::string& home) {
    return path.rfind("~/", 0) == 0 ? home + path.substr(1) : path == "~" ? home : path;
}

ClientFindings ReadMuttFile(const std::string& client, const std::string& systemFile, const std::string& rcFile,
                            const std::string& home, const CheckedTargets& targets) {
    ClientFindings findings(client, rcFile);
    findings.found = true;
    if (platform::IsSpecialFile(rcFile)) {
        findings.problems.push_back(CannotRead(rcFile, platform::kReadFault));
        return findings;
    }
    MuttState state;
    state.home = home;
    state.neomutt = client == kNeomutt;
    state.folder = ExpandHome("~/Mail", home);
    state.targets = &targets;
    state.findings = &findings;
    state.signature = ExpandHome("~/.signature", home);
    if (!systemFile.empty() && platform::FileExists(systemFile)) {
        state.systemFile = true;
        ReadRcFile(state, systemFile);
        state.systemFile = false;
    }
    // A change belongs in the user's own file, also for a signature that the system's file set.
    state.signatureFile = rcFile;
    state.rcFile = rcFile;
    ReadRcFile(state, rcFile);
    // mutt runs every hook of a pattern in their order: the signature is the last one's.
    std::set<std::string> later;
    std::vector<Account> hooks;
    for (auto hook = state.hooks.rbegin(); hook != state.hooks.rend(); ++hook) {
        if (later.insert(hook->name).second) {
            hooks.push_back(std::move(*hook));
        }
    }
    std::reverse(hooks.begin(), hooks.end());
    state.hooks = std::move(hooks);
    // A send-hook whose pattern matches every message sets the signature of every message, over the default one:
    // the separator then follows from what it prints, and a change of the default would change nothing.
    const Account* everyMessage = nullptr;
    for (const Account& hook : state.hooks) {
        everyMessage = hook.name == "send-hook ." || hook.name == "send-hook ~A" ? &hook : everyMessage;
    }
    auto signatureOf = [](const Account& hook) { return hook.value + (hook.source == Source::kCommand ? "|" : ""); };
    if (everyMessage) {
        Account account =
            SignatureAccount(std::string(kDefaultSignature) + std::string(kEveryMessage) + everyMessage->name + ")",
                             signatureOf(*everyMessage), state, state.signatureFile, true, false);
        findings.AddAccount(std::move(account));
    } else {
        findings.AddAccount(
            SignatureAccount(std::string(kDefaultSignature), state.signature, state, state.signatureFile, true, true));
    }
    for (const Account& hook : state.hooks) {
        Account account = SignatureAccount(hook.name, signatureOf(hook), state, rcFile, false, true);
        // A hook is changed by one of its own, in place of the one there: the same pattern, the new signature.
        const std::string set = std::string(kMuttWhere) + rcFile + ": set signature=";
        if (account.change.rfind(set, 0) == 0) {
            const std::size_t blank = hook.name.find(' ');
            const std::string start = hook.name.substr(0, blank) + " " + MuttQuoted(hook.name.substr(blank + 1)) + " ";
            const std::string line = start + MuttQuoted("set signature=" + account.change.substr(set.size()));
            account.change = std::string(kMuttWhere) + rcFile + std::string(kInPlaceOfHook) + hook.name + ": " + line;
            account.edit.values = {{line, start}};
        }
        findings.AddAccount(std::move(account));
    }
    return findings;
}

ClientFindings ReadMutt(const ClientPlaces& places, bool neomutt, const CheckedTargets& targets) {
    const std::string& h = places.home;
    const std::string& x = places.configHome;
    // mutt takes muttrc-VERSION before muttrc in each of its folders (its manual, "Location of Initialization
    // Files"); the version is the one built into the mutt the search path finds (or the one a wrapper script of
    // that name runs), read from its bytes, not run.
    // neomutt has no versioned names (neomutt(1), FILES). The first name that is there is read.
    const std::string version =
        neomutt ? "" : MuttVersionOf(WrappedProgram(platform::ProgramFileOf(std::string(kMutt))));
    const std::string versioned = version.empty() ? "" : "-" + version;
    std::vector<std::string> candidates =
        neomutt ? std::vector<std::string>{x + "/neomutt/neomuttrc",  x + "/neomutt/muttrc",
                                           x + "/mutt/neomuttrc",     x + "/mutt/muttrc",
                                           h + "/.neomutt/neomuttrc", h + "/.neomutt/muttrc",
                                           h + "/.mutt/neomuttrc",    h + "/.mutt/muttrc",
                                           h + "/.neomuttrc",         h + "/.muttrc"}
                : std::vector<std::string>{};
    if (!neomutt) {
        for (const std::string& name : {h + "/.muttrc", h + "/.mutt/muttrc", x + "/mutt/muttrc"}) {
            if (!versioned.empty()) {
                candidates.push_back(name + versioned);
            }
            candidates.push_back(name);
        }
    }
    const std::string client(neomutt ? kNeomutt : kMutt);
    std::string systemFile;
    if (!places.systemConfig.empty()) {
        const std::string unversioned = places.systemConfig + (neomutt ? "/neomuttrc" : "/Muttrc");
        systemFile =
            !versioned.empty() && platform::FileExists(unversioned + versioned) ? unversioned + versioned : unversioned;
    }
    for (const std::string& candidate : candidates) {
        if (platform::FileExists(candidate)) {
            ClientFindings findings = ReadMuttFile(client, systemFile, candidate, h, targets);
            // Without the version, a versioned name that is there may be the one mutt reads instead.
            const std::string other = neomutt || !version.empty() ? "" : VersionedName({h, h + "/.mutt", x + "/mutt"});
            if (!other.empty()) {
                findings.problems.insert(findings.problems.begin(), other + ": " + std::string(kMuttVersionUnknown));
                // Each verdict holds only for the file read: one of the other version is read in its place.
                for (Account& account : findings.accounts) {
                    account.notes.push_back(std::string(kMuttMayReadOther) + other + std::string(kMuttMayReadOtherEnd));
                }
            }
            return findings;
        }
        // mutt takes the first name that is there, a folder too, and then fails; neomutt passes a folder by.
        if (!neomutt && platform::FolderExists(candidate)) {
            ClientFindings findings(client, candidate);
            findings.found = true;
            findings.problems.push_back(candidate + ": " + std::string(kMuttRcFolder));
            return findings;
        }
    }
    return ClientFindings(client, h);
}

}  // namespace mailcheck
