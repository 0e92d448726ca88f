// Programs started with CreateProcessA, with an environment block built from this process's own.
#include "support/win32/ProcessStart.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace testing_support {
namespace {

// How long a program ended by force may take to be gone.
constexpr DWORD kEndTimeoutMilliseconds = 5000;
// The exit code of a program that a test left running.
constexpr UINT kLeftRunningExitCode = 99;

bool SameName(const std::string& entry, const std::string& name) {
    if (entry.size() <= name.size() || entry[name.size()] != '=') {
        return false;
    }
    return std::equal(name.begin(), name.end(), entry.begin(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    });
}

std::string EnvironmentBlock(const Environment& extra) {
    std::string block;
    LPCH current = GetEnvironmentStringsA();
    for (LPCH entry = current; *entry; entry += std::strlen(entry) + 1) {
        bool replaced = std::any_of(extra.begin(), extra.end(),
                                    [&](const auto& variable) { return SameName(entry, variable.first); });
        if (!replaced) {
            block.append(entry).push_back('\0');
        }
    }
    FreeEnvironmentStringsA(current);
    for (const auto& [name, value] : extra) {
        block.append(name + "=" + value).push_back('\0');
    }
    block.push_back('\0');
    return block;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::string& arguments, const std::string& workingDir,
                           const Environment& environment) {
    std::string commandLine = "\"" + ProgramPath(program) + "\"";
    if (!arguments.empty()) {
        commandLine.append(" ").append(arguments);
    }
    std::string block = environment.empty() ? std::string() : EnvironmentBlock(environment);
    const std::string folder = ProgramPath(workingDir);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, block.empty() ? nullptr : block.data(),
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
        throw std::runtime_error("cannot start " + program + ": error " + std::to_string(GetLastError()));
    }
    toolkit::KernelHandle thread(started.hThread);
    process_.Reset(started.hProcess);
    id_ = started.dwProcessId;
}

ChildProcess::~ChildProcess() { Kill(kLeftRunningExitCode); }

bool ChildProcess::Running() const { return WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }

std::optional<DWORD> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) const {
    if (WaitForSingleObject(process_.Get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process_.Get(), &exitCode);
    return exitCode;
}

void ChildProcess::Kill(UINT exitCode) {
    if (Running()) {
        TerminateProcess(process_.Get(), exitCode);
        WaitForSingleObject(process_.Get(), kEndTimeoutMilliseconds);
    }
}

}  // namespace testing_support
