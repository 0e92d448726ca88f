// Whole-process times of the native launcher and of fortune, measured side by side.
#pragma once

#include <string>

namespace bench {

struct ProcessFigures {
    int runs = 0;
    double launcherMs = 0;  // mean, from the start of the process to its exit
    double fortuneMs = 0;
};

// Runs launcher in folder (with a modest Orvo.ini of its own there) and fortune alternately, runs times each.
ProcessFigures MeasureProcesses(const std::string& launcher, const std::string& folder, int runs);

}  // namespace bench
