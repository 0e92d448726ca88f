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
    bool check = false;
    int target = 0;         // --target N: the printed signature is target N's; 0: the primary target's, as always
    bool html = false;      // the printed signature as HTML
    std::string directory;  // empty: the working directory
};

// The options arguments give (the arguments after the program's name); nothing for a wrong command line, which
// is then reported on standard error.
std::optional<LauncherOptions> ParseLauncherOptions(const std::vector<std::string>& arguments);

}  // namespace launcher
