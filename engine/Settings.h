// The [Files] settings of "Orvo.ini", where the file is, and how its values are read.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct TSettings {
    std::string MailClient;
    std::string CmdLine;
    std::string SigFile;
    std::string Sig2File;
    std::int32_t Time = 30;
    std::int32_t Sigs = -1;
    bool Rev = false;
};

constexpr std::size_t kMaxTextLength = 255;

// A path longer than the settings keep; it is refused, never cut into the name of another file.
inline bool IsTooLong(const std::string& path) { return path.size() > kMaxTextLength; }

// The working directory at the program's start; empty where it cannot be read (removed, or too long).
std::string TakeStartDirectory();

// startDirectory, one separator and "Orvo.ini"; a directory that already ends in the separator gets no second one.
std::string SettingsPath(const std::string& startDirectory);

// Fills the record from the [Files] section; missing or unreadable values take their defaults. When autoRotation
// is given (the rotator), Time and Auto are read too and Auto goes there. CmdLine is cut to 255 characters; the
// paths (MailClient, SigFile, Sig2File) are kept whole, so that a path too long is refused where it is used.
TSettings LoadSettings(const std::string& settingsPath, bool* autoRotation = nullptr);

}  // namespace engine
