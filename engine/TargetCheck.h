// The check of the targets a settings file names: their sets of entries, Outlook's folder, their templates and
// their charsets.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Settings.h"
#include "engine/SettingsCheck.h"

namespace engine {

struct EntryTarget {
    std::size_t line;  // of the entry's comment line
    int target;        // its for= target, or kEveryTarget
    std::string text;  // each line followed by a line feed
};

struct TargetCheckInput {
    std::string settingsPath;
    TSettings settings;
    bool drawActive = false;                                   // for= counts only with a Draw key
    std::vector<EntryTarget> entries;                          // every entry the body holds
    std::string header;                                        // the header texts, each line followed by a line feed
    std::function<std::size_t(std::string_view key)> keyLine;  // 0 where the key is not in [Files]
    // The check of the folder of a file that key names, as for SigFile.
    std::function<void(const std::string& key, const std::string& path)> checkFolder;
};

std::vector<Finding> CheckTargets(const TargetCheckInput& input);

}  // namespace engine
