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

// The working directory at the program's start, cut to 255 characters.
std::string TakeStartDirectory();

// folder, one separator and name; a folder that already ends in the separator gets no second one.
std::string PathInFolder(const std::string& folder, const std::string& name);

// The settings file "Orvo.ini" in startDirectory, cut to 255 characters.
std::string SettingsPath(const std::string& startDirectory);

// Fills the record from the [Files] section; missing or unreadable values take their defaults. When autoRotation
// is given (the rotator), Time and Auto are read too and Auto goes there.
TSettings LoadSettings(const std::string& settingsPath, bool* autoRotation = nullptr);

}  // namespace engine
