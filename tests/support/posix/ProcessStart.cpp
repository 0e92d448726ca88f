// Programs started with posix_spawn: the folder, the streams and the environment are set in the child before the
// program runs, and a program that cannot be started is reported here rather than by an exit code.
#include "support/posix/ProcessStart.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace testing_support {
namespace {

constexpr char kNullDevice[] = "/dev/null";

// Owns the file actions of posix_spawn.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }

    void Connect(int stream, int descriptor) {
        if (descriptor == ChildOutput::kNullDevice) {
            posix_spawn_file_actions_addopen(&actions_, stream, kNullDevice, O_WRONLY, 0);
        } else if (descriptor != ChildOutput::kInherited) {
            posix_spawn_file_actions_adddup2(&actions_, descriptor, stream);
        }
    }

    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

bool SameName(const char* entry, const std::string& name) {
    return std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=';
}

// This process's environment with extra's variables in place of those of the same name.
std::vector<std::string> EnvironmentWith(const Environment& extra) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::none_of(extra.begin(), extra.end(),
                         [&](const auto& variable) { return SameName(*entry, variable.first); })) {
            variables.emplace_back(*entry);
        }
    }
    for (const auto& [name, value] : extra) {
        variables.push_back(name + "=" + value);
    }
    return variables;
}

}  // namespace

pid_t StartChild(const std::string& program, const std::string& workingDir, const Environment& environment,
                 ChildOutput streams, const std::vector<std::string>& arguments) {
    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, kNullDevice, O_RDONLY, 0);
    actions.Connect(STDOUT_FILENO, streams.output);
    actions.Connect(STDERR_FILENO, streams.error);
    posix_spawn_file_actions_addchdir_np(actions.Get(), workingDir.c_str());

    std::vector<std::string> variables;
    std::vector<char*> envp;
    if (!environment.empty()) {
        variables = EnvironmentWith(environment);
        for (std::string& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    if (int error = posix_spawn(&child, program.c_str(), actions.Get(), nullptr, argv.data(),
                                environment.empty() ? environ : envp.data());
        error != 0) {
        throw std::runtime_error("cannot start " + program + " in " + workingDir + ": " + std::strerror(error));
    }
    return child;
}

}  // namespace testing_support
