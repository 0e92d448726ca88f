// The Windows programs asked about do not run here; the processes of Linux are read from /proc.
#include "platform/RunningPrograms.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {
namespace {

// The NUL-parted strings of a /proc file; none where it cannot be read (another user's process).
std::vector<std::string> NulParted(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> parts;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = std::min(all.find('\0', at), all.size());
        parts.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

}  // namespace

bool ProgramRunsNamed(const std::string&) { return false; }

std::vector<StartedProcess> ProcessesNamed(const std::string& name) {
    std::vector<StartedProcess> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::string comm;
        std::getline(std::ifstream(entry.path() / "comm"), comm);
        if (comm != name.substr(0, 15)) {
            continue;
        }
        StartedProcess process;
        process.arguments = NulParted(entry.path() / "cmdline");
        std::error_code unread;
        process.workingFolder = std::filesystem::read_symlink(entry.path() / "cwd", unread).string();
        for (const std::string& variable : NulParted(entry.path() / "environ")) {
            if (variable.rfind("HOME=", 0) == 0) {
                process.home = variable.substr(5);
            }
        }
        found.push_back(std::move(process));
    }
    return found;
}

}  // namespace platform
