// The launcher's command line, read by the GNU conventions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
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

    bool setup = false;      // the mail clients set up as the check proposes
    bool undoSetup = false;  // what the setup changed put back
    bool yes = false;        // with setup: every change taken without asking
};

// The name the launcher was started under, without its folder, for the start of its messages.
std::string ProgramName(int argc, char** argv);

// "Usage: NAME [options]", the first line of the help and of a complaint.
std::string UsageLine(std::string_view programName);

// The options arguments give (the arguments after the program's name); nothing for a wrong command line, and then
// what is wrong with it in complaint. Reports nothing: also for command lines found in a mail client's settings.
std::optional<LauncherOptions> ReadLauncherOptions(const std::vector<std::string>& arguments, std::string& complaint);

// The same, a wrong command line reported on standard error under programName.
std::optional<LauncherOptions> ParseLauncherOptions(const std::vector<std::string>& arguments,
                                                    std::string_view programName);

}  // namespace launcher
