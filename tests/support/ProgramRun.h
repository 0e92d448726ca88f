// Runs one of the real programs as a user would start it, answering and recording every message box it shows.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct Box {
    std::string caption;
    std::string text;  // lines separated by '\r', as the program passed it
    std::string icon;  // "warning", "error", "information", "question" or "none"

    bool operator==(const Box&) const = default;
};

struct ProgramResult {
    int exitCode = -1;
    std::vector<Box> boxes;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts program (a path as the build gives it) in workingDir with the extra environment variables and the
// arguments, presses OK in every box it shows and waits until it ends.
ProgramResult RunProgram(const std::string& program, const std::string& workingDir, const Environment& environment = {},
                         const std::vector<std::string>& arguments = {});

// A path as the programs under test spell it: unchanged natively, "Z:\..." for a host path under Wine.
std::string ProgramPath(const std::string& hostPath);

}  // namespace testing_support
