// What a mail client may take a signature from and still get this folder's: the signature files the settings
// name (text, HTML, Outlook's sets), compared as files by identity, and this launcher's --print command.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/model/LineFile.h"
#include "engine/model/Settings.h"
#include "engine/writing/SignatureTarget.h"
#include "engine/writing/TargetSettings.h"
#include "mailcheck/IconvOptions.h"

namespace mailcheck {

// The letters beyond ASCII that the settings file's texts hold: none, UTF-8, or other 8-bit bytes, which the writer
// reads as Windows-1252.
enum class SettingsLetters { kAscii, kUtf8, kWindows1252 };

enum class CheckedTargetKind {
    kPlainText,
    kHtml,
    kOutlook,  // Outlook's signature outlookName: NAME.htm, NAME.rtf and NAME.txt in the folder path
};

struct CheckedTarget {
    int number = 1;   // 1 for SigFile to 9 for Sig9File
    std::string key;  // the settings key that names it: "SigFile"
    // As the mail client should name it: the settings folder's path for a relative name. An Outlook set's folder:
    // the one its value names, else Outlook's own; empty where neither is known (natively).
    std::string path;
    CheckedTargetKind kind = CheckedTargetKind::kPlainText;
    bool ownSeparator = false;  // what it is written from, the header text, holds a "-- " line of its own
    // A text target written in a charset other than the settings file's own or UTF-8: the key and value that
    // chose it ("SigCharset=utf-16"); empty for the others.
    std::string otherCharset;
    engine::TextCharset charset = engine::TextCharset::kUnchanged;  // what its charset key chose
    SettingsLetters letters = SettingsLetters::kAscii;              // the settings file's, which it is written from
    std::string outlookName;
};

// A command line found in a mail client's settings, as the launcher would run it.
struct PrintRun {
    enum class Outcome {
        kOther,          // not this launcher, or not its --print
        kWrongOptions,   // the launcher refuses its command line: detail is its complaint
        kNoSettings,     // -C names a folder without Orvo.ini (detail): the launcher fails
        kNoFolder,       // -C names ~/... in quotes (detail), no folder the launcher can use: it fails
        kOutputAway,     // this folder's --print, but its output is sent elsewhere than to the mail client
        kUnjudged,       // the launcher, with more commands after it that the check cannot judge (detail: the first)
        kWorkingFolder,  // no -C, or a relative one: whichever Orvo.ini the client's working folder holds
        kOtherFolder,    // -C names another folder that has its own Orvo.ini (detail)
        kNoTarget,       // --target N that this folder's Orvo.ini does not name (detail: its key): the launcher fails
        kThisFolder,     // one signature of this folder's, of target printed
    };
    Outcome outcome = Outcome::kOther;
    std::string detail;
    int number = 0;  // --target's, 0 without
    bool html = false;
    const CheckedTarget* printed = nullptr;
    bool printsHtml = false;  // what it prints is HTML: --html, or an HTML or Outlook target
    std::string otherBuild;   // the program, where it is an Orvo95 launcher of another build than this one
    bool converted = false;   // it prints through iconv, which turns it into the charset its options say
    IconvOptions iconv;       // that iconv's options
};

class CheckedTargets {
public:
    CheckedTargets(std::vector<CheckedTarget> files, std::string launcherFile, std::string settingsPath);

    // The text or HTML target that path names (by identity where both exist), or none.
    const CheckedTarget* FileTarget(const std::string& path) const;
    // The Outlook target that is signature name in folder (names compared as Windows compares them), or none.
    const CheckedTarget* OutlookTarget(const std::string& folder, const std::string& name) const;
    // What command does, read as the launcher reads its own command line (and the settings it would read): its
    // words as a shell splits and expands them, or without a shell as they stand.
    PrintRun ReadCommand(const std::string& command, bool shell = true) const;
    // The target of kind a mail client is best pointed at: the first of that kind, else (for a file) the first
    // text file; none when the settings name none.
    const CheckedTarget* Preferred(CheckedTargetKind kind = CheckedTargetKind::kPlainText) const;
    // This launcher's --print command for this folder (of target number where it is not 0, as HTML where html
    // is set), quoted for a POSIX shell (or Windows' command line); by the installed name where the search path
    // finds a launcher under it, this build or another.
    std::string PrintCommand(int number = 0, bool html = false) const;
    // The target numbered so; none where the settings name none.
    const CheckedTarget* Numbered(int number) const;
    // What PrintCommand(number) prints holds Windows-1252 letters: the settings file's own 8-bit bytes, which a
    // plain --print (or a target without a charset key) passes as they stand, or a target in the ANSI code page.
    bool PrintsWindows1252(int number) const;
    const std::string& SettingsPath() const { return settingsPath_; }
    // The settings file is there: only then does the check propose a change.
    bool HasSettings() const { return settingsThere_; }
    const std::vector<CheckedTarget>& Files() const { return files_; }

private:
    enum class Build { kNone, kThis, kOther };
    // Which launcher program is, if any: each program is read once per check, however many accounts name it.
    Build LauncherBuild(const std::string& program) const;

    std::vector<CheckedTarget> files_;
    std::string launcherFile_;
    std::string settingsPath_;
    std::string folder_;
    bool settingsThere_ = false;
    mutable std::map<std::string, Build> builds_;
};

// A target key's value as the settings give it.
struct NamedTarget {
    int number = 1;  // 1 to engine::kTargetCount
    std::string key;
    engine::TargetDescription description;
    std::string otherCharset;  // as CheckedTarget's
    engine::TextCharset charset = engine::TextCharset::kUnchanged;
};

// The targets as the writer reads them from a settings file's [Files] keys.
std::vector<NamedTarget> NamedTargets(engine::TargetSettings targets);

// The targets of the settings file at settingsPath, loaded as settings; launcherFile is this launcher's program.
CheckedTargets BuildTargets(const engine::TSettings& settings, const std::string& settingsPath,
                            const std::string& launcherFile);
// What the check reads of the settings file's texts for the clients: whether its header texts, which every form of
// every target begins with, hold a line that is exactly "-- ", and the letters of its texts.
struct SettingsText {
    bool headerSeparator = false;
    SettingsLetters letters = SettingsLetters::kAscii;
};
// The same from what was read of that file already: its targets, and its texts.
CheckedTargets BuildTargets(engine::TargetSettings targets, const SettingsText& text, const std::string& settingsPath,
                            const std::string& launcherFile);

// One simple command of a command line as a POSIX shell reads it: its words (~ and $NAME put in where the shell
// puts them; variables given to it and exec before its name left out), whether its standard output goes elsewhere
// than to whoever runs the line, and the operator (|, ;, &&, || or &; a newline is ;) that joins it to the one
// before.
struct ShellCommand {
    std::vector<std::string> words;
    std::string joiner;
    bool outputAway = false;
    bool unsure = false;  // it holds what the check does not follow: a command's output, a here-document
};

// The simple commands of line; without shell, one command of its words as they stand (quotes and backslashes
// still group and escape; Windows' rules are the same for double quotes).
std::vector<ShellCommand> ShellCommands(const std::string& line, bool shell = true);

// The words of a command line split without a shell.
std::vector<std::string> CommandWords(const std::string& command);

// The texts of the settings file at settingsPath, as SettingsText tells them.
SettingsText ReadSettingsText(const std::string& settingsPath);
// The same from the lines of input, from its first.
SettingsText ReadSettingsText(engine::LineReader& input);

}  // namespace mailcheck
