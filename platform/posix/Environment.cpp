// The environment and the program file on POSIX systems.
#include "platform/Environment.h"

#include <unistd.h>

#include <cstdlib>

namespace platform {

std::string EnvironmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

std::string ProgramFile() {
    // Linux names the program's file through /proc; the link holds the path it was started from, links resolved.
    std::string path(4096, '\0');
    const ssize_t got = readlink("/proc/self/exe", path.data(), path.size());
    if (got <= 0 || static_cast<std::size_t>(got) >= path.size()) {
        return "";
    }
    path.resize(static_cast<std::size_t>(got));
    return path;
}

}  // namespace platform
