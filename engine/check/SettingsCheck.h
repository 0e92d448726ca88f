// The check of a settings file: what in it would surprise the user, each finding with its line number.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/model/LineFile.h"
#include "engine/model/Settings.h"
#include "engine/writing/TargetSettings.h"

namespace engine {

struct Finding {
    std::size_t line;  // as an editor numbers it (any line end counts); 0: the file as a whole
    std::string text;

    bool operator==(const Finding&) const = default;
};

// Reads the settings file at settingsPath the way the programs do and lists what they would do unexpectedly
// with it, in line order.
std::vector<Finding> CheckSettingsFile(const std::string& settingsPath);

// What the check's one opening of the settings file gave of its [Files] keys, for the parts of a check that hold
// the mail clients against the same file and need not open it again.
struct SettingsRead {
    bool opened = false;  // false: the file could not be opened, and nothing below was read
    TRotatorSettings settings;
    TargetSettings targets;  // read with settings.Settings
};

// The same check, the file opened once for it and for read; after the check's own walk, lines (where set) is given
// the file's lines from the first.
std::vector<Finding> CheckSettingsFile(const std::string& settingsPath, SettingsRead& read,
                                       const std::function<void(LineReader& input)>& lines);

// One line for each finding, "path:line: text" (or "path: text" for the file as a whole); a line that says that
// nothing was found when there is nothing.
std::string CheckReport(const std::string& settingsPath, const std::vector<Finding>& findings);

}  // namespace engine
