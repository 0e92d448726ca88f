// Loading the [Files] settings through the platform's profile strings.
#include "engine/Settings.h"

#include "engine/Messages.h"
#include "engine/NumberText.h"
#include "platform/System.h"

namespace engine {
namespace {

std::string Cut(std::string text) {
    if (text.size() > kMaxTextLength) {
        text.resize(kMaxTextLength);
    }
    return text;
}

std::string ReadPath(const std::string& path, const char* key, const char* defaultText) {
    return platform::ProfileString(std::string(kFilesSectionName), key, defaultText, path);
}

std::string ReadText(const std::string& path, const char* key, const char* defaultText) {
    return Cut(ReadPath(path, key, defaultText));
}

std::int32_t ReadNumber(const std::string& path, const char* key, std::int32_t defaultValue) {
    return ParseNumber(ReadPath(path, key, "")).value_or(defaultValue);
}

bool ReadFlag(const std::string& path, const char* key, bool defaultValue) {
    return ReadNumber(path, key, defaultValue ? 1 : 0) != 0;
}

// The texts, read first.
TSettings ReadTexts(const std::string& path) {
    TSettings settings;
    settings.MailClient = ReadPath(path, "MailClient", "C:\\Internet\\Eudora.exe");
    settings.CmdLine = ReadText(path, "CmdLine", "");
    settings.SigFile = ReadPath(path, "SigFile", "C:\\Internet\\Signatur.pce");
    settings.Sig2File = ReadPath(path, "Sig2File", "");
    return settings;
}

// The keys read last: how many entries to draw among, and in which order the passes go.
void ReadEntryChoice(const std::string& path, TSettings& settings) {
    settings.Sigs = ReadNumber(path, "Sigs", -1);
    settings.Rev = ReadFlag(path, "Rev", false);
    settings.Draw = ReadText(path, "Draw", "");
}

}  // namespace

std::string TakeStartDirectory() {
    std::string directory = platform::CurrentDirectory();
    return IsTooLong(directory) ? std::string() : directory;
}

std::string SettingsPath(const std::string& startDirectory) {
    std::string path = startDirectory;
    if (path.empty() || path.back() != platform::PathSeparator()) {
        path.push_back(platform::PathSeparator());
    }
    return path + std::string(kSettingsFileName);
}

TSettings LoadSettings(const std::string& settingsPath) {
    TSettings settings = ReadTexts(settingsPath);
    ReadEntryChoice(settingsPath, settings);
    return settings;
}

TRotatorSettings LoadRotatorSettings(const std::string& settingsPath) {
    TRotatorSettings rotator{ReadTexts(settingsPath)};
    rotator.Settings.Time = ReadNumber(settingsPath, "Time", 30);
    rotator.Auto = ReadFlag(settingsPath, "Auto", true);
    ReadEntryChoice(settingsPath, rotator.Settings);
    return rotator;
}

}  // namespace engine
