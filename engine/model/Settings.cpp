// Loading the [Files] settings through the platform's profile strings.
#include "engine/model/Settings.h"

#include <algorithm>
#include <vector>

#include "engine/model/Messages.h"
#include "engine/model/NumberText.h"
#include "platform/PathParts.h"
#include "platform/System.h"
#include "platform/Utf8.h"

namespace engine {
namespace {

// At most 255 characters as the system counts them (on Windows a letter beyond the first 65536 counts two), and
// never part of a letter: the cut falls at the end of the last whole one that fits.
std::string Cut(std::string text) {
    if (!IsTooLong(text)) {
        return text;
    }
    std::size_t fits = 0;
    for (std::size_t end = 1; end <= text.size(); ++end) {
        const std::string_view head = std::string_view(text).substr(0, end);
        if (platform::WholeCharactersLength(head) != end) {
            continue;
        }
        if (IsTooLong(std::string(head))) {
            break;
        }
        fits = end;
    }
    text.resize(fits);
    return text;
}

std::int32_t Number(const std::string& text, std::int32_t defaultValue) {
    return ParseNumber(text).value_or(defaultValue);
}

// Every key from one reading of the file, so that the settings all come from one moment of it: programs started
// together read it at the same time as others write their signatures from it.
// source: the file's path, or the file itself, open.
template <typename Source>
TRotatorSettings ReadSettings(Source&& source) {
    enum Key { kMailClient, kCmdLine, kSigFile, kSig2File, kTime, kAuto, kSigs, kRev, kDraw, kRotateAfterRead };
    const std::vector<std::string> values = platform::ProfileStrings(std::string(kFilesSectionName),
                                                                     {{"MailClient", "C:\\Internet\\Eudora.exe"},
                                                                      {"CmdLine", ""},
                                                                      {"SigFile", "C:\\Internet\\Signatur.pce"},
                                                                      {"Sig2File", ""},
                                                                      {"Time", ""},
                                                                      {"Auto", ""},
                                                                      {"Sigs", ""},
                                                                      {"Rev", ""},
                                                                      {"Draw", ""},
                                                                      {"RotateAfterRead", ""}},
                                                                     source);
    TRotatorSettings read;
    TSettings& settings = read.Settings;
    // The paths are kept whole: one too long is refused where it is used, never cut into another file's name.
    settings.MailClient = values[kMailClient];
    settings.CmdLine = Cut(values[kCmdLine]);
    settings.SigFile = values[kSigFile];
    settings.Sig2File = values[kSig2File];
    settings.Time = Number(values[kTime], 30);
    read.Auto = Number(values[kAuto], 1) != 0;
    settings.Sigs = Number(values[kSigs], -1);
    settings.Rev = Number(values[kRev], 0) != 0;
    settings.Draw = Cut(values[kDraw]);
    read.RotateAfterRead = std::max(0, Number(values[kRotateAfterRead], 0));
    return read;
}

}  // namespace

std::string TakeStartDirectory() {
    std::string directory = platform::CurrentDirectory();
    return IsTooLong(directory) ? std::string() : directory;
}

std::string SettingsPath(const std::string& startDirectory) {
    return platform::PathInFolder(startDirectory, std::string(kSettingsFileName));
}

TSettings LoadSettings(const std::string& settingsPath) {
    platform::ErrorNumber ignored = platform::kNoError;
    return LoadSettings(settingsPath, ignored);
}

TSettings LoadSettings(const std::string& settingsPath, platform::ErrorNumber& error) {
    error = platform::kNoError;
    platform::File file = platform::File::OpenForSharedReading(settingsPath, error);
    if (error != platform::kNoError) {
        return LoadSettings(file);
    }
    TSettings settings = LoadSettings(file);
    error = file.ReadError();
    return settings;
}

TSettings LoadSettings(platform::File& settingsFile) { return LauncherSettingsOf(ReadSettings(settingsFile)); }

TRotatorSettings LoadRotatorSettings(const std::string& settingsPath) { return ReadSettings(settingsPath); }

TRotatorSettings LoadRotatorSettings(platform::File& settingsFile) { return ReadSettings(settingsFile); }

TSettings LauncherSettingsOf(TRotatorSettings read) {
    // The launcher has no timer: its Time stays the default whatever the file says.
    read.Settings.Time = TSettings{}.Time;
    return read.Settings;
}

}  // namespace engine
