// The check of the targets a settings file names: their sets of entries, Outlook's folder, their templates and
// their charsets.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/check/DrawnLetters.h"
#include "engine/check/SettingsCheck.h"
#include "engine/model/Settings.h"
#include "engine/writing/TargetSettings.h"

namespace engine {

struct EntryTarget {
    std::size_t line;  // of the entry's comment line
    int target;        // its for= target, or kEveryTarget
};

struct TargetCheckInput {
    std::string settingsPath;
    TSettings settings;
    TargetSettings targets;            // of the file at settingsPath with settings
    bool drawActive = false;           // for= counts only with a Draw key
    std::vector<EntryTarget> entries;  // the first for each target, and each for a target that is not named
    const DrawnLetters* letters;       // of the texts the targets write; none where no charset key is set
    std::function<std::size_t(std::string_view key)> keyLine;  // 0 where the key is not in [Files]
    // The check of the folder of a file that key names, as for SigFile.
    std::function<void(const std::string& key, const std::string& path)> checkFolder;
};

std::vector<Finding> CheckTargets(const TargetCheckInput& input);

}  // namespace engine
