// The command line's arguments and standard streams on POSIX.
#include "platform/Console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/posix/ErrnoMapping.h"

namespace platform {
namespace {

std::string ScratchFolder() {
    const char* named = std::getenv("TMPDIR");
    return named && *named ? named : "/tmp";
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv, const std::vector<std::string_view>&) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

std::string ReadStandardInputLine() {
    std::string line;
    char letter = 0;
    while (read(STDIN_FILENO, &letter, 1) == 1 && letter != '\n') {
        line += letter;
    }
    return line;
}

ErrorNumber ChangeDirectory(const std::string& path) {
    return chdir(path.c_str()) == 0 ? kNoError : ErrnoToErrorNumber(errno, path);
}

File StandardOutput(ErrorNumber& error) {
    int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    error = fd < 0 ? ErrnoToErrorNumber(errno, std::string()) : kNoError;
    return fd < 0 ? File() : File(fd);
}

void WriteStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

File CreateScratchFile(ErrorNumber& error) {
    const std::string folder = ScratchFolder();
    // Without a name from the start, no other program can find the file, not even for a moment.
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        std::string name = folder + "/orvo-XXXXXX";
        fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) {
            unlink(name.c_str());
        }
    }
    error = fd < 0 ? ErrnoToErrorNumber(errno, folder) : kNoError;
    return fd < 0 ? File() : File(fd);
}

}  // namespace platform
