// The check of a settings file: what in it would surprise the user, each finding with its line number.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct Finding {
    std::size_t line;  // as an editor numbers it (any line end counts); 0: the file as a whole
    std::string text;

    bool operator==(const Finding&) const = default;
};

// Reads the settings file at settingsPath the way the programs do and lists what they would do unexpectedly
// with it, in line order.
std::vector<Finding> CheckSettingsFile(const std::string& settingsPath);

// One line for each finding, "path:line: text" (or "path: text" for the file as a whole); a line that says that
// nothing was found when there is nothing.
std::string CheckReport(const std::string& settingsPath, const std::vector<Finding>& findings);

}  // namespace engine
