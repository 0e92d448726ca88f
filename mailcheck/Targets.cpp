// The targets of this folder and how a client's file or command is held against them.
#include "mailcheck/Targets.h"

#include <utility>

#include "engine/TargetSettings.h"
#include "mailcheck/ClientFile.h"
#include "mailcheck/Readers.h"
#include "platform/Environment.h"
#include "platform/SignaturesFolder.h"
#include "platform/System.h"

namespace mailcheck {

namespace {

constexpr std::size_t kSeparatorLookout = 64u << 10;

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

Targets::Targets(std::vector<Target> files, std::string launcherFile, std::string folder)
    : files_(std::move(files)), launcherFile_(std::move(launcherFile)), folder_(std::move(folder)) {}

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

bool Targets::IsPrintCommand(const std::string& command, bool& elsewhere) const {
    elsewhere = false;
    std::vector<std::string> words = CommandWords(command);
    if (words.empty() || launcherFile_.empty()) {
        return false;
    }
    // The shell that runs the command finds a bare name on the search path and puts the home folder for a leading ~.
    const std::string home = platform::EnvironmentValue("HOME");
    for (std::string& word : words) {
        word = ExpandHome(word, home);
    }
    const std::string program = platform::ProgramFileOf(words[0]);
    if (program.empty() || !SameFile(program, launcherFile_)) {
        return false;
    }
    bool print = false;
    std::string directory;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--print") {
            print = true;
        } else if ((word == "-C" || word == "--directory") && i + 1 < words.size()) {
            directory = words[++i];
        } else if (word.rfind("--directory=", 0) == 0) {
            directory = word.substr(12);
        } else if (word.rfind("-C", 0) == 0) {
            directory = word.substr(2);
        }
    }
    if (!print) {
        return false;
    }
    elsewhere = directory.empty() || platform::ResolvedPath(directory) != platform::ResolvedPath(folder_);
    return !elsewhere;
}

std::string Targets::PrintCommand() const { return Quoted(launcherFile_) + " --print -C " + Quoted(folder_); }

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
    std::vector<Target> files;
    for (const NamedTarget& named : NamedTargets(settings, settingsPath)) {
        const engine::TargetDescription& description = named.description;
        Target target;
        target.key = named.key;
        std::string text;
        if (description.kind == engine::TargetKind::kOutlook) {
            // An outlook: value that names no signature is the settings check's to report; no client can use it.
            if (description.outlookName.empty()) {
                continue;
            }
            target.kind = TargetKind::kOutlook;
            target.outlookName = description.outlookName;
            target.path =
                description.path.empty() ? platform::OutlookSignaturesFolder().value_or("") : description.path;
            text = target.path.empty()
                       ? ""
                       : engine::OutlookFilesOf(target.path, target.outlookName, platform::PathSeparator()).text;
        } else {
            target.kind = description.kind == engine::TargetKind::kHtml ? TargetKind::kHtml : TargetKind::kPlainText;
            target.path = InFolder(folder, description.path);
            text = target.path;
        }
        target.ownSeparator = !text.empty() && HoldsSeparator(ReadStart(text, kSeparatorLookout));
        files.push_back(std::move(target));
    }
    return Targets(std::move(files), launcherFile, folder);
}

std::string FolderOf(const std::string& path) {
    const std::size_t cut = path.find_last_of(std::string("/") + platform::PathSeparator());
    return cut == std::string::npos ? "." : path.substr(0, cut);
}

std::vector<std::string> CommandWords(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    // Windows' command lines keep backslashes as the folder separator.
    const bool backslashEscapes = platform::PathSeparator() == '/';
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
        } else if (c == ' ' || c == '\t') {
            if (inWord) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
        } else {
            if (c == '\\' && backslashEscapes && i + 1 < command.size()) {
                word += command[++i];
            } else {
                word += c;
            }
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

bool HoldsSeparator(const std::string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line == "-- ") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace mailcheck
