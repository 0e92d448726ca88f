// The launcher's command line, read by the GNU conventions.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace launcher {

struct LauncherOptions {
    bool print = false;
    bool help = false;
    bool version = false;
    std::string directory;  // empty: the working directory
};

// The options arguments give (the arguments after the program's name); nothing for a wrong command line, which
// is then reported on standard error.
std::optional<LauncherOptions> ParseLauncherOptions(const std::vector<std::string>& arguments);

}  // namespace launcher
