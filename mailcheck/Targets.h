// What a mail client may take a signature from and still get this folder's: the signature files the settings
// name (text, HTML, Outlook's sets), compared as files by identity, and this launcher's --print command.
#pragma once

#include <string>
#include <vector>

#include "engine/Settings.h"
#include "engine/SignatureTarget.h"

namespace mailcheck {

enum class TargetKind {
    kPlainText,
    kHtml,
    kOutlook,  // Outlook's signature outlookName: NAME.htm, NAME.rtf and NAME.txt in the folder path
};

struct Target {
    std::string key;  // the settings key that names it: "SigFile"
    // As the mail client should name it: the settings folder's path for a relative name. An Outlook set's folder:
    // the one its value names, else Outlook's own; empty where neither is known (natively).
    std::string path;
    TargetKind kind = TargetKind::kPlainText;
    bool ownSeparator = false;  // its header text holds a "-- " line of its own
    std::string outlookName;
};

class Targets {
public:
    Targets(std::vector<Target> files, std::string launcherFile, std::string folder);

    // The text or HTML target that path names (by identity where both exist), or none.
    const Target* FileTarget(const std::string& path) const;
    // The Outlook target that is signature name in folder (names compared as Windows compares them), or none.
    const Target* OutlookTarget(const std::string& folder, const std::string& name) const;
    // True when command runs this launcher with --print in this folder; elsewhere tells when it runs it in
    // another folder (or the mail client's own).
    bool IsPrintCommand(const std::string& command, bool& elsewhere) const;
    // The target of kind a mail client is best pointed at: the first of that kind, else (for a file) the first
    // text file; none when the settings name none.
    const Target* Preferred(TargetKind kind = TargetKind::kPlainText) const;
    // This launcher's --print command for this folder, quoted for a POSIX shell (or Windows' command line).
    std::string PrintCommand() const;
    const std::vector<Target>& Files() const { return files_; }

private:
    std::vector<Target> files_;
    std::string launcherFile_;
    std::string folder_;
};

// A target key's value as the settings give it.
struct NamedTarget {
    int number = 1;  // 1 to engine::kTargetCount
    std::string key;
    engine::TargetDescription description;
};

// The targets the settings file at settingsPath names: SigFile and Sig2File as loaded into settings, the newer ones
// from the [Files] keys of the settings file's model.
std::vector<NamedTarget> NamedTargets(const engine::TSettings& settings, const std::string& settingsPath);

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
