// What the rotator's commands do apart from any window, shared by the Windows and the Qt tray programs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/model/Settings.h"

namespace commands {

// What the rotator reads once at its start: the start directory, the settings file there, its settings and Auto.
struct StartSettings {
    std::string startDirectory;
    std::string settingsPath;
    engine::TSettings settings;
    bool autoRotation = true;
    std::int32_t rotateAfterRead = 0;  // seconds; 0: off
    // False when the working folder could not be read (gone, or too long for the settings): the rotator then says
    // so and ends, never reading the settings of another folder, such as the root's.
    bool startDirectoryReadable = true;
};

// Takes the working directory and reads the rotator's settings from the "Orvo.ini" there; a missing file gives
// the defaults without a word.
StartSettings LoadStartSettings();

// Sigs and Rev speak of the entries, which every signature reads afresh: they are read again with them before each
// rotation, as the launcher reads them at each start; while the file cannot be read, they keep the values they had.
// The other settings keep their start values.
void ReadEntryKeysAgain(StartSettings& start);

// Minutes between two rotations as the timer's interval: Time x 60000, with a Time below 0 taken as 0 and one
// whose product does not fit into 32 bits as the longest interval that does.
std::uint32_t RotationInterval(std::int32_t minutes);

// Run Mail Client: MailClient and CmdLine go into their buffers, a fresh signature is written, then the mail
// client is started, also after a failed write; one that cannot be started is reported through showWarning.
class MailClientCommand {
public:
    void Run(const engine::TSettings& settings, const std::function<void()>& writeNewSignatures,
             const std::function<void(const std::string& message)>& showWarning);

private:
    // Room for a whole profile value, so that a path too long for the settings is refused, not cut.
    std::array<char, 1024> mailClientPath_{};
    std::array<char, 1024> mailClientParameters_{};
};

// The viewer's text: a carriage return with a line feed, a lone carriage return and a lone line feed each become
// one lineBreak.
std::string UniformLineBreaks(const std::string& text, std::string_view lineBreak);

}  // namespace commands
