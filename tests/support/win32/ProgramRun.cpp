// Running a program under Windows: a user's view of its message boxes, read from the screen and closed with OK.
#include "support/ProgramRun.h"

#include <windows.h>

#include <chrono>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "support/win32/BoxReader.h"
#include "support/win32/ProcessStart.h"

namespace testing_support {

std::string ProgramPath(const std::string& hostPath) {
    if (hostPath.empty() || hostPath.front() != '/') {
        return hostPath;
    }
    std::string path = "Z:" + hostPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

ProgramResult RunProgram(const std::string& program, const std::string& workingDir, const Environment& environment,
                         const std::vector<std::string>& arguments) {
    std::string commandLine;
    for (const std::string& argument : arguments) {
        commandLine += (commandLine.empty() ? "\"" : " \"") + argument + "\"";
    }
    ChildProcess started(program, commandLine, workingDir, environment);

    ProgramResult result;
    std::set<HWND> answered;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::optional<DWORD> exitCode;
    while (!(exitCode = started.WaitForExit(std::chrono::milliseconds(50)))) {
        if (std::chrono::steady_clock::now() > giveUp) {
            throw std::runtime_error(program + " did not end");
        }
        HWND box = FindProcessWindow(started.Id(), "#32770");
        if (!box || answered.count(box)) {
            continue;
        }
        result.boxes.push_back(ReadBox(box));
        answered.insert(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    result.exitCode = static_cast<int>(*exitCode);
    return result;
}

}  // namespace testing_support
