// Running a program natively: its boxes arrive on standard error, one block each, and are parsed back.
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <stdexcept>

#include "platform/posix/Descriptor.h"
#include "support/posix/ProcessStart.h"

namespace testing_support {
namespace {

// A block is "<caption> [<icon>]", the text's lines, then an empty line.
std::vector<Box> ParseBoxes(const std::string& output) {
    std::vector<Box> boxes;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        Box box;
        std::string::size_type open = line.rfind(" [");
        if (open == std::string::npos || line.back() != ']') {
            box.caption = line;
            box.icon = "none";
        } else {
            box.caption = line.substr(0, open);
            box.icon = line.substr(open + 2, line.size() - open - 3);
        }
        bool first = true;
        while (std::getline(in, line) && !line.empty()) {
            box.text += (first ? "" : "\r") + line;
            first = false;
        }
        boxes.push_back(box);
    }
    return boxes;
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::string& workingDir, const Environment& environment,
                         const std::vector<std::string>& arguments) {
    // Close-on-exec, so that programs started meanwhile on other threads do not hold the pipe too.
    platform::Pipe errors = platform::MakePipe(O_CLOEXEC);
    if (!errors.readEnd.IsOpen()) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child =
        StartChild(program, workingDir, environment, {ChildOutput::kInherited, errors.writeEnd.Get()}, arguments);
    errors.writeEnd.Close();
    // A program it started detached may keep standard error open: read only until the program itself ends.
    fcntl(errors.readEnd.Get(), F_SETFL, O_NONBLOCK);
    std::string output;
    char buffer[4096];
    int status = 0;
    bool ended = false;
    while (!ended) {
        pollfd wait{errors.readEnd.Get(), POLLIN, 0};
        poll(&wait, 1, 20);
        ended = waitpid(child, &status, WNOHANG) == child;
        ssize_t got;
        while ((got = read(errors.readEnd.Get(), buffer, sizeof buffer)) > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ProgramResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.boxes = ParseBoxes(output);
    return result;
}

std::string ProgramPath(const std::string& hostPath) { return hostPath; }

}  // namespace testing_support
