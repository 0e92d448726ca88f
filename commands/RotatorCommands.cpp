// The rotator's commands apart from any window.
#include "commands/RotatorCommands.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "commands/MailClient.h"

namespace commands {
namespace {

constexpr std::uint32_t kMillisecondsPerMinute = 60000;

// Copies text into a zero-terminated buffer, cut to fit.
void CopyToBuffer(const std::string& text, std::array<char, 1024>& buffer) {
    std::size_t length = std::min(text.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), text.data(), length);
    buffer[length] = '\0';
}

}  // namespace

StartSettings LoadStartSettings() {
    StartSettings start;
    start.startDirectory = engine::TakeStartDirectory();
    start.settingsPath = engine::SettingsPath(start.startDirectory);
    start.startDirectoryReadable = !start.startDirectory.empty() && !engine::IsTooLong(start.settingsPath);
    if (start.startDirectoryReadable) {
        const engine::TRotatorSettings loaded = engine::LoadRotatorSettings(start.settingsPath);
        start.settings = loaded.Settings;
        start.autoRotation = loaded.Auto;
        start.rotateAfterRead = loaded.RotateAfterRead;
    }
    return start;
}

void ReadEntryKeysAgain(StartSettings& start) {
    if (!start.startDirectoryReadable) {
        return;
    }
    platform::ErrorNumber error;
    const engine::TSettings now = engine::LoadSettings(start.settingsPath, error);
    if (error != platform::kNoError) {
        // Defaults would widen or narrow the draw; the pass that follows reads the file itself and says why not.
        return;
    }
    start.settings.Sigs = now.Sigs;
    start.settings.Rev = now.Rev;
}

std::uint32_t RotationInterval(std::int32_t minutes) {
    constexpr std::int32_t kLongest = std::numeric_limits<std::uint32_t>::max() / kMillisecondsPerMinute;
    return static_cast<std::uint32_t>(std::clamp(minutes, 0, kLongest)) * kMillisecondsPerMinute;
}

void MailClientCommand::Run(const engine::TSettings& settings, const std::function<void()>& writeNewSignatures,
                            const std::function<void(const std::string& message)>& showWarning) {
    CopyToBuffer(settings.MailClient, mailClientPath_);
    CopyToBuffer(settings.CmdLine, mailClientParameters_);
    writeNewSignatures();
    StartMailClient(mailClientPath_.data(), mailClientParameters_.data(), showWarning);
}

std::string UniformLineBreaks(const std::string& text, std::string_view lineBreak) {
    std::string uniform;
    uniform.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            uniform += lineBreak;
        } else {
            uniform.push_back(text[i]);
        }
    }
    return uniform;
}

}  // namespace commands
