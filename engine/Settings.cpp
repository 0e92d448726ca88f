// Loading the [Files] settings through the platform's profile strings.
#include "engine/Settings.h"

#include "engine/Messages.h"
#include "engine/NumberText.h"
#include "platform/System.h"
#include "platform/Utf8.h"

namespace engine {
namespace {

constexpr const char* kSection = "Files";

// At most 255 bytes, and never half a UTF-8 character.
std::string Cut(std::string text) {
    if (text.size() > kMaxTextLength) {
        text.resize(platform::WholeCharactersLength(std::string_view(text).substr(0, kMaxTextLength)));
    }
    return text;
}

std::string ReadText(const std::string& path, const char* key, const char* defaultText) {
    return Cut(platform::ProfileText(kSection, key, defaultText, path));
}

std::int32_t ReadNumber(const std::string& path, const char* key, std::int32_t defaultValue) {
    return ParseNumber(platform::ProfileString(kSection, key, "", path)).value_or(defaultValue);
}

bool ReadFlag(const std::string& path, const char* key, bool defaultValue) {
    return ReadNumber(path, key, defaultValue ? 1 : 0) != 0;
}

}  // namespace

std::string TakeStartDirectory() { return Cut(platform::CurrentDirectory()); }

std::string PathInFolder(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (path.empty() || path.back() != platform::PathSeparator()) {
        path.push_back(platform::PathSeparator());
    }
    return path + name;
}

std::string SettingsPath(const std::string& startDirectory) {
    return Cut(PathInFolder(startDirectory, std::string(kSettingsFileName)));
}

TSettings LoadSettings(const std::string& settingsPath, bool* autoRotation) {
    TSettings settings;
    settings.MailClient = ReadText(settingsPath, "MailClient", "C:\\Internet\\Eudora.exe");
    settings.CmdLine = ReadText(settingsPath, "CmdLine", "");
    settings.SigFile = ReadText(settingsPath, "SigFile", "C:\\Internet\\Signatur.pce");
    settings.Sig2File = ReadText(settingsPath, "Sig2File", "");
    if (autoRotation) {
        settings.Time = ReadNumber(settingsPath, "Time", 30);
        *autoRotation = ReadFlag(settingsPath, "Auto", true);
    }
    settings.Sigs = ReadNumber(settingsPath, "Sigs", -1);
    settings.Rev = ReadFlag(settingsPath, "Rev", false);
    return settings;
}

}  // namespace engine
