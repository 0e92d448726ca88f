// The rotator's program-wide values: the settings record and the start directory. Its windows need no such value:
// the application owns the main window, and each View Sigs command its own viewer.
#pragma once

#include <string>

#include "engine/model/Settings.h"

namespace rotator {

// Filled once by FormCreate and only read after that.
extern engine::TSettings Settings;
extern std::string StartDirectory;

}  // namespace rotator
