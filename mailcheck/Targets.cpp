// The targets of this folder and how a client's file or command is held against them.
#include "mailcheck/Targets.h"

#include <cctype>
#include <optional>
#include <utility>

#include "engine/SectionScan.h"
#include "engine/TargetSettings.h"
#include "launcher/LauncherOptions.h"
#include "mailcheck/ClientFile.h"
#include "mailcheck/Readers.h"
#include "platform/Environment.h"
#include "platform/SignaturesFolder.h"
#include "platform/System.h"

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
    return IsAbsolute(name) ? name : engine::PathInFolder(folder, name);
}

}  // namespace

Targets::Targets(std::vector<Target> files, std::string launcherFile, std::string settingsPath)
    : files_(std::move(files)),
      launcherFile_(std::move(launcherFile)),
      settingsPath_(std::move(settingsPath)),
      folder_(platform::ResolvedPath(FolderOf(settingsPath_))),
      settingsThere_(platform::FileExists(settingsPath_)) {}

const Target* Targets::Numbered(int number) const {
    for (const Target& target : files_) {
        if (target.number == number) {
            return &target;
        }
    }
    return nullptr;
}

const Target* Targets::FileTarget(const std::string& path) const {
    for (const Target& target : files_) {
        if (target.kind != TargetKind::kOutlook && SameFile(path, target.path)) {
            return &target;
        }
    }
    return nullptr;
}

const Target* Targets::OutlookTarget(const std::string& folder, const std::string& name) const {
    for (const Target& target : files_) {
        if (target.kind == TargetKind::kOutlook && !target.path.empty() &&
            platform::SameFileName(target.outlookName, name) && SameFile(folder, target.path)) {
            return &target;
        }
    }
    return nullptr;
}

const Target* Targets::Preferred(TargetKind kind) const {
    const Target* firstFile = nullptr;
    for (const Target& target : files_) {
        if (target.kind == kind) {
            return &target;
        }
        if (!firstFile && target.kind != TargetKind::kOutlook) {
            firstFile = &target;
        }
    }
    return kind == TargetKind::kOutlook ? nullptr : firstFile;
}

PrintRun Targets::ReadCommand(const std::string& command, bool shell) const {
    PrintRun run;
    std::vector<std::string> words = CommandWords(command, shell);
    if (words.empty() || launcherFile_.empty()) {
        return run;
    }
    // The shell that runs the command puts the home folder for a leading ~; the program is found on the search path
    // with a shell or without.
    const std::string home = platform::EnvironmentValue("HOME");
    for (std::string& word : words) {
        word = shell ? ExpandHome(word, home) : word;
    }
    const std::string program = platform::ProgramFileOf(words[0]);
    if (program.empty() || !SameFile(program, launcherFile_)) {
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
    const std::string& directory = options->directory;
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
    run.outcome = PrintRun::Outcome::kThisFolder;
    run.printsHtml = run.html || (run.printed && run.printed->kind != TargetKind::kPlainText);
    return run;
}

std::string Targets::PrintCommand(int number, bool html) const {
    // The name the pages write, where the search path finds this launcher under it.
    const std::string installed = platform::ProgramFileOf(std::string(kInstalledLauncher));
    const bool byName = platform::PathSeparator() == '/' && !installed.empty() && SameFile(installed, launcherFile_);
    return (byName ? std::string(kInstalledLauncher) : Quoted(launcherFile_)) + " --print" +
           (number ? " --target " + std::to_string(number) : "") + (html ? " --html" : "") + " -C " + Quoted(folder_);
}

std::vector<NamedTarget> NamedTargets(const engine::TSettings& settings, const std::string& settingsPath) {
    std::vector<NamedTarget> named;
    // The same reading of the target keys as the writer's, so that the check speaks of the files it writes.
    for (engine::Target& target : engine::LoadTargetSettings(settingsPath, settings).targets) {
        named.push_back({target.number, target.key, std::move(target.description)});
    }
    return named;
}

Targets BuildTargets(const engine::TSettings& settings, const std::string& settingsPath,
                     const std::string& launcherFile) {
    const std::string folder = platform::ResolvedPath(FolderOf(settingsPath));
    const bool headerSeparator = HeaderHoldsSeparator(settingsPath);
    std::vector<Target> files;
    for (const NamedTarget& named : NamedTargets(settings, settingsPath)) {
        const engine::TargetDescription& description = named.description;
        Target target;
        target.number = named.number;
        target.key = named.key;
        if (description.kind == engine::TargetKind::kOutlook) {
            // An outlook: value that names no signature is the settings check's to report; no client can use it.
            if (description.outlookName.empty()) {
                continue;
            }
            target.kind = TargetKind::kOutlook;
            target.outlookName = description.outlookName;
            target.path =
                description.path.empty() ? platform::OutlookSignaturesFolder().value_or("") : description.path;
        } else {
            target.kind = description.kind == engine::TargetKind::kHtml ? TargetKind::kHtml : TargetKind::kPlainText;
            target.path = InFolder(folder, description.path);
        }
        target.ownSeparator = headerSeparator;
        files.push_back(std::move(target));
    }
    return Targets(std::move(files), launcherFile, settingsPath);
}

std::string FolderOf(const std::string& path) {
    const std::size_t cut = path.find_last_of(std::string("/") + platform::PathSeparator());
    return cut == std::string::npos ? "." : path.substr(0, cut);
}

std::vector<std::string> CommandWords(const std::string& command, bool firstCommand) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool digitsOnly = true;  // the word so far could be the number of a redirection: the 2 of 2>&1
    char quote = 0;
    // Windows' command lines keep backslashes as the folder separator.
    const bool backslashEscapes = platform::PathSeparator() == '/';
    auto endWord = [&] {
        if (inWord) {
            words.push_back(word);
        }
        word.clear();
        inWord = false;
        digitsOnly = true;
    };
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else if (c == '\\' && quote == '"' && backslashEscapes && i + 1 < command.size()) {
                word += command[++i];
            } else {
                word += c;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
            digitsOnly = false;
        } else if (c == ' ' || c == '\t') {
            endWord();
        } else if (firstCommand && c == '$' && i + 1 < command.size() &&
                   (std::isalpha(static_cast<unsigned char>(command[i + 1])) || command[i + 1] == '_' ||
                    command[i + 1] == '{')) {
            // The shell puts a variable's value in its place; the client runs it with the user's environment.
            const bool braced = command[i + 1] == '{';
            std::size_t end = i + (braced ? 2 : 1);
            while (end < command.size() &&
                   (std::isalnum(static_cast<unsigned char>(command[end])) || command[end] == '_')) {
                ++end;
            }
            word += platform::EnvironmentValue(command.substr(i + (braced ? 2 : 1), end - i - (braced ? 2 : 1)));
            inWord = true;
            digitsOnly = false;
            i = braced && end < command.size() ? end : end - 1;
        } else if (firstCommand && (c == '|' || c == ';' || c == '&')) {
            break;
        } else if (firstCommand && (c == '<' || c == '>')) {
            // A redirection and its file (or &N) are no words of the command.
            if (!(inWord && digitsOnly)) {
                endWord();
            }
            word.clear();
            inWord = false;
            digitsOnly = true;
            i = command.find_first_not_of("<>&", i);
            i = i == std::string::npos ? command.size() : command.find_first_not_of(" \t", i);
            i = i == std::string::npos ? command.size() : command.find_first_of(" \t|;&", i);
            i = (i == std::string::npos ? command.size() : i) - 1;
        } else {
            if (c == '\\' && backslashEscapes && i + 1 < command.size()) {
                word += command[++i];
                digitsOnly = false;
            } else {
                word += c;
                digitsOnly = digitsOnly && c >= '0' && c <= '9';
            }
            inWord = true;
        }
    }
    endWord();
    return words;
}

bool HeaderHoldsSeparator(const std::string& settingsPath) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForSharedReading(settingsPath, error);
    if (error != platform::kNoError) {
        return false;
    }
    engine::LineReader input(std::move(file));
    bool found = false;
    // The writer's own walk over the header texts, which it copies into every form.
    engine::ScanSections(input,
                         engine::LineSink([&found](const std::string& line) { found = found || line == "-- "; }));
    return found;
}

}  // namespace mailcheck
