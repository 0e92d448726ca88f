// The [Files] settings of "Orvo.ini", where the file is, and how its values are read.
#pragma once

#include <cstdint>
#include <string>

#include "platform/System.h"

namespace engine {

struct TSettings {
    std::string MailClient;
    std::string CmdLine;
    std::string SigFile;
    std::string Sig2File;
    std::int32_t Time = 30;
    std::int32_t Sigs = -1;
    bool Rev = false;
    std::string Draw;  // empty: today's draw; see ParseDrawKind

    bool operator==(const TSettings&) const = default;
};

// The targets a settings file can name: SigFile, Sig2File and Sig3File to Sig9File.
constexpr int kTargetCount = 9;

constexpr std::size_t kMaxTextLength = 255;

// A path longer than the settings keep, counted as the system counts characters; it is refused, never cut into the
// name of another file.
inline bool IsTooLong(const std::string& path) { return platform::TextLength(path) > kMaxTextLength; }

// The working directory at the program's start; empty where it cannot be read (removed, or too long).
std::string TakeStartDirectory();

// The settings file "Orvo.ini" in startDirectory, cut to 255 characters.
std::string SettingsPath(const std::string& startDirectory);

// The launcher's settings from the [Files] section: MailClient, CmdLine, SigFile, Sig2File, Sigs and Rev, in that
// order; Time keeps its default. Missing or unreadable values take their defaults. CmdLine is cut to 255
// characters; the paths (MailClient, SigFile, Sig2File) are kept whole, so that a path too long is refused where it
// is used.
TSettings LoadSettings(const std::string& settingsPath);
// The same, and error: why the file could not be opened or read whole (then the values are the defaults, and nothing
// may be written from them), else kNoError.
TSettings LoadSettings(const std::string& settingsPath, platform::ErrorNumber& error);
// The same from the settings file, open, from its first byte; a read that failed is the file's ReadError.
TSettings LoadSettings(platform::File& settingsFile);

// What the rotator reads: the launcher's settings with Time, and Auto, which has no field of the record because it
// goes straight to the rotator's timer.
struct TRotatorSettings {
    TSettings Settings;
    bool Auto = true;
    // Seconds of quiet after another program has read a signature file, after which the Linux rotator writes the
    // next signature; 0 (the default, and what a negative value or one that is no number gives): off.
    std::int32_t RotateAfterRead = 0;
};

// The rotator's settings: as LoadSettings, with Time, Auto and RotateAfterRead.
TRotatorSettings LoadRotatorSettings(const std::string& settingsPath);
// The same from the settings file, open, from its first byte.
TRotatorSettings LoadRotatorSettings(platform::File& settingsFile);
// The launcher's settings among the rotator's: Time back to its default.
TSettings LauncherSettingsOf(TRotatorSettings read);

}  // namespace engine
