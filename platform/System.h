// The operating-system services the programs use beyond files: directories, profile strings, time, boxes, starting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ErrorNumber.h"

namespace platform {

// The separator between a directory and a name: a backslash on Windows, a slash elsewhere.
char PathSeparator();

// The current working directory as the system reports it, with room for 260 characters.
std::string CurrentDirectory();

// The folder where the converter puts its output: the Windows directory, or on POSIX the one ORVO_WINDIR names.
std::string WindowsDirectory();

// True when path names an existing file; a directory of that name does not count.
bool FileExists(const std::string& path);

// Moves from over to, replacing a file of that name in one step (a rename within one folder).
ErrorNumber MoveReplacing(const std::string& from, const std::string& to);

// Deletes the file path names; a folder of that name stays.
ErrorNumber RemoveFile(const std::string& path);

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

// Milliseconds since midnight of the current time of day in universal time.
std::uint32_t MillisecondsSinceMidnightUtc();

enum class BoxKind {
    kWarning,           // an OK button and the warning icon
    kApplicationError,  // an OK button, the error icon, task-modal
};

// A modal message box with no owner window; a carriage return in text starts a new line.
void ShowMessageBox(const std::string& text, const std::string& caption, BoxKind kind);

// Starts file with parameters, the way the shell's default verb opens it, without waiting for it.
void StartProgram(const std::string& file, const std::string& parameters);

// Ends the process at once.
[[noreturn]] void EndProcess(int exitCode);

}  // namespace platform
