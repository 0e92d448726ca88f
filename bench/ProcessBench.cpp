// Starts each program in a given folder, output discarded, and times it from its start to its exit.
#include "ProcessBench.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "BenchConstants.h"
#include "SettingsGenerator.h"
#include "engine/model/Settings.h"
#include "support/posix/ProcessStart.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from the start of program in folder to its exit; its output goes nowhere.
double RunOnce(const std::string& program, const std::string& folder) {
    using testing_support::ChildOutput;
    Clock::time_point start = Clock::now();
    const pid_t child =
        testing_support::StartChild(program, folder, {}, {ChildOutput::kNullDevice, ChildOutput::kNullDevice});
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("lost " + program);
        }
    }
    Clock::time_point end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // Debian's fortune-mod without a fortune database (fortunes-min) ends at once with status 1.
        throw std::runtime_error(program + " did not end with status 0");
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The launcher leaves its mail client to us as the subreaper; collecting it keeps the next run undisturbed.
void CollectOrphans() {
    while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
}

}  // namespace

ProcessFigures MeasureProcesses(const std::string& launcher, const std::string& folder, int runs) {
    const std::string signaturePath = folder + "/" + std::string(kSignatureFileName);
    WriteSettingsFile(engine::SettingsPath(folder),
                      {"MailClient=" + std::string(kMailClient), "SigFile=" + std::string(kSignatureFileName),
                       "Sigs=" + std::to_string(kLauncherEntries)},
                      kLauncherEntries);
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        throw std::runtime_error("cannot collect the launcher's mail clients");
    }

    double launcherMs = 0, fortuneMs = 0;
    const std::string fortune(kFortune);
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove(signaturePath);
        launcherMs += RunOnce(launcher, folder);
        CollectOrphans();
        if (!std::filesystem::exists(signaturePath)) {
            throw std::runtime_error("the launcher wrote no signature");
        }
        fortuneMs += RunOnce(fortune, folder);
    }
    return {runs, launcherMs / runs, fortuneMs / runs};
}

}  // namespace bench
