// Runs the signature reader with Debian's own Python, whose html5lib the bootstrap installs.
#include "support/SignatureReaders.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "support/posix/ProcessStart.h"

namespace testing_support {

std::vector<std::string> ReadSignature(const std::string& mode, const std::string& file, const std::string& codec) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe for the signature reader");
    }
    std::vector<std::string> arguments = {ORVO_SIGNATURE_READER_SCRIPT, mode, file};
    if (!codec.empty()) {
        arguments.push_back(codec);
    }
    const pid_t child = StartChild("/usr/bin/python3", ".", {}, {pipeEnds[1], ChildOutput::kInherited}, arguments);
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the signature reader failed on " + file);
    }
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t cut; (cut = output.find('\x1e', start)) != std::string::npos; start = cut + 1) {
        fields.push_back(output.substr(start, cut - start));
    }
    fields.push_back(output.substr(start));
    return fields;
}

}  // namespace testing_support
