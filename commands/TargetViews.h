// What the viewer shows of the targets after the first two: each one's name and kind, and its signature as a
// reader sees it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/model/Settings.h"

namespace commands {

struct TargetView {
    std::string caption;  // the key, the kind and the file
    std::string text;     // UTF-8, lines ended by "\n"
};

// The targets Sig3File to Sig9File of the settings file, each with its files' texts; a file not (yet) written is
// shown as such. None for a settings file that names none of them. beforeRead is told of each file opened, before
// it is read.
std::vector<TargetView> NewerTargetViews(const std::string& settingsPath, const engine::TSettings& settings,
                                         const std::function<void(const std::string& file)>& beforeRead = {});

// The views one after the other, each caption on a line of its own and a blank line between two.
std::string ViewsText(const std::vector<TargetView>& views);

}  // namespace commands
