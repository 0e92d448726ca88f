// Runs of whole programs through fork and wait4, and the figures made of them.
#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "SettingsGenerator.h"

namespace bench {

using Clock = std::chrono::steady_clock;

Run RunOnce(const std::vector<std::string>& argv, const std::string& folder, const std::string& home) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("cannot start " + argv[0]);
    }
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, STDOUT_FILENO) < 0 || dup2(null, STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0 ||
            (!home.empty() && setenv("HOME", home.c_str(), 1) != 0)) {
            _exit(127);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("lost " + argv[0]);
        }
    }
    const Clock::time_point end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
        throw std::runtime_error(argv[0] + " did not run to its end");
    }
    // The launcher's mail client (natively /bin/true) ends at once; collect it before the next run.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss, WEXITSTATUS(status)};
}

std::uint64_t GenerateApart(const std::string& path, const std::vector<std::string>& keys, std::uint32_t entries) {
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (child == 0) {
        try {
            WriteSettingsFile(path, keys, entries);
            _exit(0);
        } catch (...) {
            _exit(1);
        }
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("cannot write " + path);
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        throw std::runtime_error("cannot stat " + path);
    }
    return static_cast<std::uint64_t>(info.st_size);
}

Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    auto at = [&values](double share) { return values[static_cast<std::size_t>(share * (values.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.25), at(0.75), values.front()};
}

Arguments ReadArguments(int argc, char** argv) {
    Arguments arguments;
    arguments.rest.assign(argv + 1, argv + argc);
    arguments.smallest = !arguments.rest.empty() && arguments.rest.front() == "--smallest";
    if (arguments.smallest) {
        arguments.rest.erase(arguments.rest.begin());
    }
    return arguments;
}

std::vector<std::string> LaunchersOr(std::vector<std::string> named, const std::string& built) {
    if (named.empty()) {
        named.push_back(built);
    }
    for (std::string& launcher : named) {
        launcher = std::filesystem::absolute(launcher).string();
    }
    return named;
}

int Guarded(const char* name, const std::function<int()>& main) {
    try {
        return main();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 1;
    }
}

namespace {

std::string TreeCommit() {
    std::string commit = "(no git)";
    if (FILE* git = popen("git rev-parse --short HEAD 2>/dev/null", "r")) {
        char text[64] = {};
        if (std::fgets(text, sizeof text, git) != nullptr) {
            commit = std::string(text, std::strcspn(text, "\n"));
        }
        pclose(git);
    }
    return commit;
}

std::string Today() {
    char date[32] = {};
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    return date;
}

}  // namespace

std::string MeasuredOn() { return "commit " + TreeCommit() + ", " + Today(); }

std::string MeasuredOn(const std::string& program) {
    return "launcher: " + program + ", " + Today() + "; the tree here at commit " + TreeCommit();
}

}  // namespace bench
