// The targets of this folder and how a client's file or command is held against them.
#include "mailcheck/CheckedTargets.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "engine/model/SectionScan.h"
#include "engine/writing/TargetSettings.h"
#include "launcher/LauncherOptions.h"
#include "mailcheck/ClientFile.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailcheck/ProgramFile.h"
#include "mailcheck/Readers.h"
#include "platform/Environment.h"
#include "platform/PathParts.h"
#include "platform/SignaturesFolder.h"
#include "platform/System.h"
#include "platform/Utf8.h"

namespace mailcheck {

namespace {

constexpr std::string_view kInstalledLauncher = "orvo95-launcher";

bool IsAbsolute(const std::string& path) {
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 2 && path[1] == ':');
}

bool SameFile(const std::string& a, const std::string& b) {
    const auto first = platform::IdentityOf(a);
    const auto second = platform::IdentityOf(b);
    if (first && second) {
        return *first == *second;
    }
    // A signature file not yet written has no identity: its name has to match.
    return platform::ResolvedPath(a) == platform::ResolvedPath(b);
}

std::string Quoted(const std::string& word) {
    if (platform::PathSeparator() == '\\') {
        return "\"" + word + "\"";
    }
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return IsAbsolute(name) ? name : platform::PathInFolder(folder, name);
}

}  // namespace

CheckedTargets::CheckedTargets(std::vector<CheckedTarget> files, std::string launcherFile, std::string settingsPath)
    : files_(std::move(files)),
      launcherFile_(std::move(launcherFile)),
      settingsPath_(std::move(settingsPath)),
      folder_(platform::ResolvedPath(platform::FolderOf(settingsPath_))),
      settingsThere_(platform::FileExists(settingsPath_)) {}

const CheckedTarget* CheckedTargets::Numbered(int number) const {
    for (const CheckedTarget& target : files_) {
        if (target.number == number) {
            return &target;
        }
    }
    return nullptr;
}

bool CheckedTargets::PrintsWindows1252(int number) const {
    const CheckedTarget* target = Numbered(number == 0 ? 1 : number);
    if (!target || target->letters == SettingsLetters::kAscii) {
        return false;
    }
    // A plain --print leaves the primary target's charset key alone.
    const engine::TextCharset charset = number == 0 ? engine::TextCharset::kUnchanged : target->charset;
    return (charset == engine::TextCharset::kUnchanged && target->letters == SettingsLetters::kWindows1252) ||
           charset == engine::TextCharset::kAnsi;
}

const CheckedTarget* CheckedTargets::FileTarget(const std::string& path) const {
    for (const CheckedTarget& target : files_) {
        if (target.kind != CheckedTargetKind::kOutlook && SameFile(path, target.path)) {
            return &target;
        }
    }
    return nullptr;
}

const CheckedTarget* CheckedTargets::OutlookTarget(const std::string& folder, const std::string& name) const {
    for (const CheckedTarget& target : files_) {
        if (target.kind == CheckedTargetKind::kOutlook && !target.path.empty() &&
            platform::SameFileName(target.outlookName, name) && SameFile(folder, target.path)) {
            return &target;
        }
    }
    return nullptr;
}

const CheckedTarget* CheckedTargets::Preferred(CheckedTargetKind kind) const {
    const CheckedTarget* firstFile = nullptr;
    for (const CheckedTarget& target : files_) {
        if (target.kind == kind) {
            return &target;
        }
        if (!firstFile && target.kind != CheckedTargetKind::kOutlook) {
            firstFile = &target;
        }
    }
    return kind == CheckedTargetKind::kOutlook ? nullptr : firstFile;
}

namespace {

bool IsIconv(const std::string& program) { return platform::FileNameOf(program) == "iconv"; }

// What else a line that starts with this launcher runs does not change what the client gets: the pages' "|| true"
// after it, their iconv it prints through, nothing. Else the first command that could, by its name.
std::optional<std::string> OtherPrinter(const std::vector<ShellCommand>& commands) {
    for (std::size_t i = 1; i < commands.size(); ++i) {
        const ShellCommand& command = commands[i];
        if (command.joiner == "&") {
            // The launcher runs in the background, and the client reads what has come by the time the shell ends.
            return command.joiner;
        }
        if (command.words.empty() && !command.unsure && !command.outputAway) {
            continue;
        }
        const bool quietAfterFailure = command.joiner == "||" && command.words.size() == 1 &&
                                       (command.words[0] == "true" || command.words[0] == ":");
        const bool converts = command.joiner == "|" && !command.unsure && !command.outputAway &&
                              IsIconv(command.words[0]) && ReadIconvOptions(command.words).understood;
        if (!quietAfterFailure && !converts) {
            return command.words.empty() ? command.joiner : command.words[0];
        }
    }
    return std::nullopt;
}

}  // namespace

namespace {

bool IsExit(const ShellCommand& command) {
    return !command.words.empty() && (command.words[0] == "exit" || command.words[0] == "return");
}

// Where a "cd DIR" at commands[at] leaves the commands after it (the launcher without -C reads DIR's Orvo.ini): the
// index of the first of them, and DIR (a relative one taken from folder, where the cds before it went); at where
// the command there is no cd the check can follow. The launcher runs in DIR after "&&", after "|| exit" and then
// ";", and after ";" where DIR is a folder (a cd into a folder there does not fail); anything else, and a cd that
// may fail, leaves the line to be judged from that command.
std::size_t AfterCd(const std::vector<ShellCommand>& commands, std::size_t at, std::string& folder) {
    const ShellCommand& cd = commands[at];
    if (commands.size() < at + 2 || cd.unsure || cd.outputAway || cd.words.size() != 2 || cd.words[0] != "cd") {
        return at;
    }
    std::size_t next = at + 1;
    bool stopsOnFailure = commands[next].joiner == "&&";
    if (commands[next].joiner == "||" && IsExit(commands[next]) && commands.size() > next + 1 &&
        (commands[next + 1].joiner == ";" || commands[next + 1].joiner == "&&")) {
        ++next;
        stopsOnFailure = true;
    }
    if (!stopsOnFailure && commands[next].joiner != ";") {
        return at;
    }
    // "cd -" goes back to where the line started: the client's own folder, or the folder before.
    const std::string& to = cd.words[1];
    const std::string into = to == "-"                          ? std::string()
                             : IsAbsolute(to) || folder.empty() ? to
                                                                : platform::PathInFolder(folder, to);
    // A cd that fails stops the line (nothing is printed), or leaves the launcher where it was.
    if (stopsOnFailure || platform::FolderExists(into)) {
        folder = into;
    }
    return next;
}

}  // namespace

PrintRun CheckedTargets::ReadCommand(const std::string& command, bool shell) const {
    PrintRun run;
    std::vector<ShellCommand> commands = ShellCommands(command, shell);
    // The folder a leading cd goes to, where the launcher then runs.
    std::string workingFolder;
    std::size_t first = 0;
    for (std::size_t next = 0; shell && (next = AfterCd(commands, first, workingFolder)) != first;) {
        first = next;
    }
    if (first > 0) {
        commands.erase(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(first));
    }
    const std::vector<std::string>& words = commands.front().words;
    if (words.empty() || launcherFile_.empty()) {
        return run;
    }
    // The program is found on the search path with a shell or without; a copy of this launcher is this launcher,
    // as the installed one is beside a build's, and another build of it takes the same command line.
    const std::string program = platform::ProgramFileOf(words[0]);
    if (program.empty()) {
        return run;
    }
    const Build build = LauncherBuild(program);
    if (build == Build::kNone) {
        return run;
    }
    if (build == Build::kOther) {
        run.otherBuild = program;
    }
    if (commands.front().unsure) {
        run.outcome = PrintRun::Outcome::kUnjudged;
        run.detail = std::string(kShellUnfollowed);
        return run;
    }
    std::string complaint;
    const std::optional<launcher::LauncherOptions> options =
        launcher::ReadLauncherOptions(std::vector<std::string>(words.begin() + 1, words.end()), complaint);
    if (!options) {
        run.outcome = PrintRun::Outcome::kWrongOptions;
        run.detail = complaint;
        return run;
    }
    if (!options->print || options->check || options->help || options->version) {
        return run;
    }
    run.number = options->target;
    run.html = options->html;
    std::string directory = options->directory;
    if (!workingFolder.empty() && !IsAbsolute(directory)) {
        directory = directory.empty() ? workingFolder : platform::PathInFolder(workingFolder, directory);
    }
    if (shell && directory.rfind("~", 0) == 0) {
        // What the shell left as it stands is a folder named ~ in the working folder, which there is not.
        run.outcome = PrintRun::Outcome::kNoFolder;
        run.detail = directory;
        return run;
    }
    if (directory.empty() || !IsAbsolute(directory)) {
        run.outcome = PrintRun::Outcome::kWorkingFolder;
        return run;
    }
    if (platform::ResolvedPath(directory) != folder_) {
        const bool settingsThere = platform::FileExists(engine::SettingsPath(directory));
        run.outcome = settingsThere ? PrintRun::Outcome::kOtherFolder : PrintRun::Outcome::kNoSettings;
        run.detail = directory;
        return run;
    }
    // Without --target the launcher prints the primary signature, which it always has.
    const int number = run.number == 0 ? 1 : run.number;
    run.printed = Numbered(number);
    if (!run.printed && run.number != 0) {
        run.outcome = PrintRun::Outcome::kNoTarget;
        run.detail = engine::TargetKey(number);
        return run;
    }
    run.printsHtml = run.html || (run.printed && run.printed->kind != CheckedTargetKind::kPlainText);
    for (const ShellCommand& later : commands) {
        if (run.converted || later.joiner != "|" || later.words.empty() || !IsIconv(later.words[0])) {
            continue;
        }
        run.converted = true;
        run.iconv = ReadIconvOptions(later.words);
    }
    const std::optional<std::string> otherPrinter = OtherPrinter(commands);
    run.outcome = commands.front().outputAway ? PrintRun::Outcome::kOutputAway
                  : otherPrinter              ? PrintRun::Outcome::kUnjudged
                                              : PrintRun::Outcome::kThisFolder;
    run.detail = run.outcome == PrintRun::Outcome::kUnjudged ? otherPrinter.value_or("") : "";
    return run;
}

CheckedTargets::Build CheckedTargets::LauncherBuild(const std::string& program) const {
    const auto [known, added] = builds_.try_emplace(program, Build::kNone);
    if (added) {
        known->second = SameProgram(program, launcherFile_) ? Build::kThis
                        : IsOrvoLauncher(program)           ? Build::kOther
                                                            : Build::kNone;
    }
    return known->second;
}

std::string CheckedTargets::PrintCommand(int number, bool html) const {
    // The name the pages write, where the search path finds this launcher under it.
    const std::string installed = platform::ProgramFileOf(std::string(kInstalledLauncher));
    const bool byName =
        platform::PathSeparator() == '/' && !installed.empty() && LauncherBuild(installed) != Build::kNone;
    return (byName ? std::string(kInstalledLauncher) : Quoted(launcherFile_)) + " --print" +
           (number ? " --target " + std::to_string(number) : "") + (html ? " --html" : "") + " -C " + Quoted(folder_);
}

std::vector<NamedTarget> NamedTargets(engine::TargetSettings targets) {
    std::vector<NamedTarget> named;
    for (engine::Target& target : targets.targets) {
        const bool other = target.charset != engine::TextCharset::kUnchanged &&
                           target.charset != engine::TextCharset::kUtf8 &&
                           target.description.kind == engine::TargetKind::kText;
        named.push_back({target.number, target.key, std::move(target.description),
                         other ? target.charsetKey + "=" + target.charsetValue : "", target.charset});
    }
    return named;
}

CheckedTargets BuildTargets(const engine::TSettings& settings, const std::string& settingsPath,
                            const std::string& launcherFile) {
    // The same reading of the target keys as the writer's, so that the check speaks of the files it writes.
    return BuildTargets(engine::LoadTargetSettings(settingsPath, settings), ReadSettingsText(settingsPath),
                        settingsPath, launcherFile);
}

CheckedTargets BuildTargets(engine::TargetSettings targets, const SettingsText& text, const std::string& settingsPath,
                            const std::string& launcherFile) {
    const std::string folder = platform::ResolvedPath(platform::FolderOf(settingsPath));
    std::vector<CheckedTarget> files;
    for (const NamedTarget& named : NamedTargets(std::move(targets))) {
        const engine::TargetDescription& description = named.description;
        CheckedTarget target;
        target.number = named.number;
        target.key = named.key;
        if (description.kind == engine::TargetKind::kOutlook) {
            // An outlook: value that names no signature is the settings check's to report; no client can use it.
            if (description.outlookName.empty()) {
                continue;
            }
            target.kind = CheckedTargetKind::kOutlook;
            target.outlookName = description.outlookName;
            target.path =
                description.path.empty() ? platform::OutlookSignaturesFolder().value_or("") : description.path;
        } else {
            target.kind = description.kind == engine::TargetKind::kHtml ? CheckedTargetKind::kHtml
                                                                        : CheckedTargetKind::kPlainText;
            target.path = InFolder(folder, description.path);
        }
        target.ownSeparator = text.headerSeparator;
        target.otherCharset = named.otherCharset;
        target.charset = named.charset;
        target.letters = text.letters;
        files.push_back(std::move(target));
    }
    return CheckedTargets(std::move(files), launcherFile, settingsPath);
}

namespace {

bool IsVariableName(const std::string& text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

// The shell's reading of one command line, a character at a time.
class ShellReader {
public:
    ShellReader(const std::string& line, bool shell)
        : line_(line),
          shell_(shell),
          backslashEscapes_(platform::PathSeparator() == '/'),
          home_(shell ? platform::EnvironmentValue("HOME") : "") {}

    std::vector<ShellCommand> Read() {
        commands_.emplace_back();
        for (i_ = 0; i_ < line_.size(); ++i_) {
            if (quote_) {
                Quoted();
            } else {
                Unquoted();
            }
        }
        // An unclosed quote leaves the shell with a syntax error: it runs nothing.
        commands_.back().unsure = commands_.back().unsure || quote_ != 0;
        EndWord();
        return std::move(commands_);
    }

private:
    char Next() const { return i_ + 1 < line_.size() ? line_[i_ + 1] : '\0'; }

    void Add(char c) {
        word_ += c;
        inWord_ = true;
        digitsOnly_ = digitsOnly_ && c >= '0' && c <= '9';
    }

    void Quoted() {
        const char c = line_[i_];
        if (c == quote_) {
            quote_ = 0;
        } else if (quote_ == '"' && c == '\\' && backslashEscapes_ &&
                   std::string("$`\"\\\n").find(Next()) != std::string::npos && Next() != '\0') {
            word_ += line_[++i_];
        } else if (quote_ == '"' && shell_ && c == '$') {
            Variable();
        } else if (quote_ == '"' && shell_ && c == '`') {
            commands_.back().unsure = true;
        } else {
            word_ += c;
        }
    }

    void Unquoted() {
        const char c = line_[i_];
        if (c == '\'' || c == '"') {
            quote_ = c;
            inWord_ = true;
            quoted_ = true;
            digitsOnly_ = false;
        } else if (c == '\\' && backslashEscapes_ && Next() != '\0') {
            ++i_;
            if (line_[i_] != '\n') {
                Add(line_[i_]);
                digitsOnly_ = false;
                quoted_ = true;
            }
        } else if (c == ' ' || c == '\t') {
            EndWord();
        } else if (!shell_) {
            Add(c);
        } else if (c == '\n' || c == ';') {
            StartCommand(";");
        } else if (c == '&' || c == '|') {
            Operator(c);
        } else if (c == '<' || c == '>') {
            Redirection(c);
        } else if (c == '#' && !inWord_) {
            const std::size_t end = line_.find('\n', i_);
            i_ = (end == std::string::npos ? line_.size() : end) - 1;
        } else if (c == '$') {
            Variable();
        } else if (c == '`') {
            commands_.back().unsure = true;
        } else if (c == '~' && !inWord_ && (Next() == '\0' || Next() == '/' || Next() == ' ' || Next() == '\t')) {
            // Only a ~ that starts a word, outside quotes, is the home folder.
            word_ += home_;
            inWord_ = true;
            digitsOnly_ = false;
        } else if (c == '=' && inWord_ && !quoted_ && commands_.back().words.empty() && IsVariableName(word_)) {
            assignment_ = true;
            Add(c);
        } else {
            Add(c);
        }
    }

    // $NAME or ${NAME}: the value the client's environment gives; anything more is the shell's and not followed.
    void Variable() {
        const char next = Next();
        const bool braced = next == '{';
        if (!braced && !std::isalpha(static_cast<unsigned char>(next)) && next != '_') {
            if (next == '(' || std::isdigit(static_cast<unsigned char>(next)) ||
                std::string("@*#?$!-").find(next) != std::string::npos) {
                commands_.back().unsure = next != '\0';
            }
            Add('$');
            return;
        }
        std::size_t end = i_ + (braced ? 2 : 1);
        while (end < line_.size() && (std::isalnum(static_cast<unsigned char>(line_[end])) || line_[end] == '_')) {
            ++end;
        }
        const std::size_t nameAt = i_ + (braced ? 2 : 1);
        if (braced && (end >= line_.size() || line_[end] != '}')) {
            commands_.back().unsure = true;
        }
        word_ += platform::EnvironmentValue(line_.substr(nameAt, end - nameAt));
        inWord_ = true;
        digitsOnly_ = false;
        i_ = braced && end < line_.size() ? end : end - 1;
    }

    void Operator(char c) {
        if (c == '&' && Next() == '>') {
            // Both outputs to a file (or, in a POSIX shell, the command in the background): none reaches the client.
            EndWord();
            ++i_;
            redirectFd_ = 1;
            redirectDup_ = false;
            commands_.back().outputAway = true;
            while (Next() == '>') {
                ++i_;
            }
            return;
        }
        const bool doubled = Next() == c;
        i_ += doubled || (c == '|' && Next() == '&') ? 1 : 0;
        StartCommand(doubled ? std::string(2, c) : std::string(1, c));
    }

    void Redirection(char c) {
        int fd = c == '>' ? 1 : 0;
        if (inWord_ && digitsOnly_ && !quoted_ && word_.size() < 4) {
            fd = std::stoi(word_);
            word_.clear();
            inWord_ = false;
            digitsOnly_ = true;
        } else {
            EndWord();
        }
        std::string op(1, c);
        while (std::string("<>&|-").find(Next()) != std::string::npos && Next() != '\0') {
            op += line_[++i_];
        }
        // A here-document brings lines the check does not read.
        commands_.back().unsure = commands_.back().unsure || op.rfind("<<", 0) == 0;
        redirectDup_ = op.find('&') != std::string::npos;
        redirectFd_ = fd;
        if (op.back() == '-') {
            // >&- closes the output: nothing reaches the client.
            commands_.back().outputAway = commands_.back().outputAway || fd == 1;
            redirectFd_ = -1;
        }
    }

    void EndWord() {
        if (inWord_) {
            ShellCommand& current = commands_.back();
            if (redirectFd_ >= 0) {
                current.outputAway = current.outputAway || (redirectFd_ == 1 && !(redirectDup_ && word_ == "1"));
                redirectFd_ = -1;
            } else if (shell_ && current.words.empty() && (assignment_ || (word_ == "exec" && !quoted_))) {
                // A variable given to the command, and exec, come before its name.
            } else if (shell_ && current.words.empty() && !quoted_ && runner_.empty() &&
                       (word_ == "env" || word_ == "command")) {
                // Each runs the command named after it (env after the variables it gives), as exec does.
                runner_ = word_;
            } else if (shell_ && current.words.empty() && !runner_.empty() && word_.size() > 1 && word_[0] == '-') {
                // Their options change what runs, or how: env -i, -u NAME, command -v, -p.
                current.unsure = true;
            } else {
                current.words.push_back(word_);
            }
        }
        word_.clear();
        inWord_ = false;
        quoted_ = false;
        assignment_ = false;
        digitsOnly_ = true;
    }

    void StartCommand(const std::string& joiner) {
        EndWord();
        commands_.emplace_back();
        commands_.back().joiner = joiner;
        runner_.clear();
    }

    const std::string& line_;
    const bool shell_;
    const bool backslashEscapes_;
    const std::string home_;
    std::vector<ShellCommand> commands_;
    std::size_t i_ = 0;
    std::string word_;
    char quote_ = 0;
    bool inWord_ = false;
    bool quoted_ = false;      // part of the word so far was quoted or escaped
    bool digitsOnly_ = true;   // the word so far could be the number of a redirection: the 2 of 2>&1
    bool assignment_ = false;  // the word is NAME=VALUE before the command's name
    std::string runner_;       // env or command before the command's name, which it runs
    int redirectFd_ = -1;      // the next word is the file (or &N) of a redirection of this output
    bool redirectDup_ = false;
};

}  // namespace

std::vector<ShellCommand> ShellCommands(const std::string& line, bool shell) { return ShellReader(line, shell).Read(); }

std::vector<std::string> CommandWords(const std::string& command) {
    return ShellCommands(command, false).front().words;
}

SettingsText ReadSettingsText(const std::string& settingsPath) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForSharedReading(settingsPath, error);
    if (error != platform::kNoError) {
        return {};
    }
    engine::LineReader input(std::move(file));
    return ReadSettingsText(input);
}

SettingsText ReadSettingsText(engine::LineReader& input) {
    SettingsText text;
    bool utf8 = false;
    bool other = false;
    const auto letters = [&](const std::string& line) {
        // A line cut at the bound may end inside a letter, which says nothing of the rest.
        const std::string_view whole(line.data(), platform::WholeCharactersLength(line));
        const bool beyondAscii =
            std::any_of(whole.begin(), whole.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        other = other || (beyondAscii && !platform::IsUtf8(whole));
        utf8 = utf8 || (beyondAscii && platform::IsUtf8(whole));
    };
    // The writer's own walk over the header texts, which it copies into every form; then the entries.
    engine::ScanSections(input, engine::LineSink([&](const std::string& line) {
                             text.headerSeparator = text.headerSeparator || line == "-- ";
                             letters(line);
                         }));
    while (!input.AtEnd()) {
        letters(input.ReadLine(kMostLineBytes));
    }
    text.letters = other ? SettingsLetters::kWindows1252 : utf8 ? SettingsLetters::kUtf8 : SettingsLetters::kAscii;
    return text;
}

}  // namespace mailcheck
