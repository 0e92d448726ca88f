// Loading the [Files] settings through the platform's profile strings.
#include "engine/Settings.h"

#include "engine/Messages.h"
#include "engine/NumberText.h"
#include "platform/System.h"

namespace engine {
namespace {

constexpr const char* kSection = "Files";

std::string Cut(std::string text) {
    if (text.size() > kMaxTextLength) {
        text.resize(kMaxTextLength);
    }
    return text;
}

std::int32_t Number(const std::string& text, std::int32_t defaultValue) {
    return ParseNumber(text).value_or(defaultValue);
}

}  // namespace

std::string TakeStartDirectory() { return Cut(platform::CurrentDirectory()); }

std::string SettingsPath(const std::string& startDirectory) {
    std::string path = startDirectory;
    if (path.empty() || path.back() != platform::PathSeparator()) {
        path.push_back(platform::PathSeparator());
    }
    return Cut(path + std::string(kSettingsFileName));
}

TSettings LoadSettings(const std::string& settingsPath, bool* autoRotation) {
    // Every key from one reading of the file, so that the settings all come from one moment of it: programs started
    // together read it at the same time as others write their signatures from it.
    enum Key { kMailClient, kCmdLine, kSigFile, kSig2File, kTime, kAuto, kSigs, kRev };
    const std::vector<std::string> values = platform::ProfileStrings(kSection,
                                                                     {{"MailClient", "C:\\Internet\\Eudora.exe"},
                                                                      {"CmdLine", ""},
                                                                      {"SigFile", "C:\\Internet\\Signatur.pce"},
                                                                      {"Sig2File", ""},
                                                                      {"Time", ""},
                                                                      {"Auto", ""},
                                                                      {"Sigs", ""},
                                                                      {"Rev", ""}},
                                                                     settingsPath);
    TSettings settings;
    settings.MailClient = Cut(values[kMailClient]);
    settings.CmdLine = Cut(values[kCmdLine]);
    settings.SigFile = Cut(values[kSigFile]);
    settings.Sig2File = Cut(values[kSig2File]);
    if (autoRotation) {
        settings.Time = Number(values[kTime], 30);
        *autoRotation = Number(values[kAuto], 1) != 0;
    }
    settings.Sigs = Number(values[kSigs], -1);
    settings.Rev = Number(values[kRev], 0) != 0;
    return settings;
}

}  // namespace engine
