// The operating-system services the programs use beyond files: directories, profile strings, time, boxes, starting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ErrorNumber.h"
#include "platform/File.h"
#include "platform/PathParts.h"

namespace platform {

// The current working directory as the system reports it, with room for 260 characters.
std::string CurrentDirectory();

// The folder where the converter puts its output: the Windows directory, or on POSIX the one ORVO_WINDIR names.
std::string WindowsDirectory();

// The length of text as the system counts a name's or a value's characters: UTF-16 units on Windows (where an
// 8-bit text that is not UTF-8 counts one unit a byte, as its code page reads it), bytes elsewhere.
std::size_t TextLength(const std::string& text);

// True when path names an existing file; a directory of that name does not count.
bool FileExists(const std::string& path);
// True when path names a FIFO, a device or a socket: no file, and reading it may never end or never begin.
bool IsSpecialFile(const std::string& path);

// What tells one file from every other, whatever path names it: the device and inode, or on Windows the volume's
// serial number and the file index.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file path names, through links; none where it cannot be opened or looked at.
std::optional<FileIdentity> IdentityOf(const std::string& path);
// How many names (hard links) the file at path has; 0 where there is none.
std::uint32_t NameCountOf(const std::string& path);
// Another running program holds the file at path as its lock: POSIX, a record lock of another process on it (which
// ends with that process, however it ends); Windows, the file opened by another program that shares it with none.
bool LockedByAnotherProgram(const std::string& path);

// The path of the file that path names once every link on the way is followed; path itself where it names no
// existing file. found, where given, tells whether it named one.
std::string ResolvedPath(const std::string& path, bool* found = nullptr);

// True when two names of files in one folder name the same file as Windows compares names: case-blind over every
// letter ("J\u00dcRGEN" is "J\u00fcrgen"). Natively, where only Outlook's names are compared so, ASCII letters only.
bool SameFileName(const std::string& a, const std::string& b);

// Gives the file at path the owner and permissions of the file at model, so that it can take model's place; an
// error where it cannot, or where model has other names (hard links) that a move would part from it.
ErrorNumber PrepareReplacement(const std::string& model, const std::string& path);

// True when path names an existing folder.
bool FolderExists(const std::string& path);

// Makes the folder path names, in a folder that exists; no error where it is already a folder.
ErrorNumber MakeFolder(const std::string& path);

// Moves from over to, replacing a file of that name in one step (a rename within one folder).
ErrorNumber MoveReplacing(const std::string& from, const std::string& to);

// Deletes the file path names; a folder of that name stays.
ErrorNumber RemoveFile(const std::string& path);

// 0 once a move over the file at path would not be refused by another program that holds it (on Windows, one that
// does not share its deletion, waited for as MoveReplacing waits); else that refusal's error number.
ErrorNumber WaitUntilReplaceable(const std::string& path);

// Gives the file at path a second name, newName (a hard link), in the same folder.
ErrorNumber LinkFile(const std::string& path, const std::string& newName);

// The value of key in section, or defaultText where the file, the section or the key is absent;
// at most 1023 characters come back, as from a buffer of 1024.
std::string ProfileString(const std::string& section, const std::string& key, const std::string& defaultText,
                          const std::string& path);

struct ProfileKey {
    std::string name;
    std::string defaultText;
};

// The values of keys in section, each as ProfileString gives it, from one reading of the file: all of them come
// from the same moment of the file, and a file that cannot be opened gives every default at once.
std::vector<std::string> ProfileStrings(const std::string& section, const std::vector<ProfileKey>& keys,
                                        const std::string& path);
// The same from a file already open, read from its first byte: a reader that needs more of the file than its
// settings opens it once.
std::vector<std::string> ProfileStrings(const std::string& section, const std::vector<ProfileKey>& keys, File& file);

// Milliseconds since midnight of the current time of day in universal time.
std::uint32_t MillisecondsSinceMidnightUtc();

struct MonthDay {
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
};

// Today's month and day in the user's own time zone, the calendar the user's special dates follow.
MonthDay LocalMonthDay();

// 64 bits from the system's random source (not the clock), for seeding a generator once per program.
std::uint64_t SystemRandom();

enum class BoxKind {
    kWarning,           // an OK button and the warning icon
    kApplicationError,  // an OK button, the error icon, task-modal
};

// A modal message box with no owner window; a carriage return in text starts a new line.
void ShowMessageBox(const std::string& text, const std::string& caption, BoxKind kind);

// A wrong command line told as the system's programs tell it: on standard error elsewhere, in a warning box as well
// on Windows, where a program started from a shortcut has no standard error anyone reads.
void ShowWrongCommandLine(const std::string& text, const std::string& caption);

// A report the user asked for (not a warning): a box on Windows, standard output elsewhere; 0, or the error number
// of the write that lost it (standard output a full disk, a closed pipe).
ErrorNumber ShowReport(const std::string& text, const std::string& caption);

// Starts file with parameters, the way the shell's default verb opens it, without waiting for it; 0, or an error
// number where it could not be started.
ErrorNumber StartProgram(const std::string& file, const std::string& parameters);

// The program file that a command's first word names, found as the system's shell finds it: a word with a folder
// as it stands, else the first program of that name in the folders of the search path; empty where there is none.
std::string ProgramFileOf(const std::string& word);

// Ends the process at once.
[[noreturn]] void EndProcess(int exitCode);

}  // namespace platform
