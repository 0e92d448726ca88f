// What a mail client may take a signature from and still get this folder's: the signature files the settings
// name (SigFile and Sig2File, Sig3File to Sig9File: text and HTML files, and an Outlook set's .txt and .htm),
// compared as files by identity, and this launcher's --print command.
#pragma once

#include <string>
#include <vector>

#include "engine/Settings.h"

namespace mailcheck {

enum class TargetKind {
    kPlainText,  // SigFile, Sig2File, and the newer text targets
    kHtml,
};

struct Target {
    std::string key;   // the settings key that names it: "SigFile"
    std::string path;  // as the mail client should name it: the settings folder's path for a relative name
    TargetKind kind = TargetKind::kPlainText;
    bool ownSeparator = false;  // its header text holds a "-- " line of its own
};

class Targets {
public:
    Targets(std::vector<Target> files, std::string launcherFile, std::string folder);

    // The target that path names (by identity where both exist), or none.
    const Target* FileTarget(const std::string& path) const;
    // True when command runs this launcher with --print in this folder; elsewhere tells when it runs it in
    // another folder (or the mail client's own).
    bool IsPrintCommand(const std::string& command, bool& elsewhere) const;
    // The target a mail client is best pointed at: the first signature file; none when the settings name none.
    const Target* Preferred() const { return files_.empty() ? nullptr : &files_.front(); }
    // This launcher's --print command for this folder, quoted for a POSIX shell (or Windows' command line).
    std::string PrintCommand() const;
    const std::vector<Target>& Files() const { return files_; }

private:
    std::vector<Target> files_;
    std::string launcherFile_;
    std::string folder_;
};

// The targets of the settings file at settingsPath, loaded as settings; launcherFile is this launcher's program.
Targets BuildTargets(const engine::TSettings& settings, const std::string& settingsPath,
                     const std::string& launcherFile);

// The words of a command line as a POSIX shell splits them (quotes and backslashes); Windows' rules are the same
// for double quotes.
std::vector<std::string> CommandWords(const std::string& command);

// The folder part of path (either separator), or "." where it has none.
std::string FolderOf(const std::string& path);

// True when a signature text holds a line that is exactly "-- " (a CR before the line feed counts as its end).
bool HoldsSeparator(const std::string& text);

}  // namespace mailcheck
