// Programs started with CreateProcessW, with an environment block built from this process's own: wide, so that a
// folder or a variable's value of letters outside the ANSI code page reaches the program as it is.
#include "support/win32/ProcessStart.h"

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <vector>

#include "platform/win32/WideText.h"

namespace testing_support {
namespace {

// How long a program ended by force may take to be gone.
constexpr DWORD kEndTimeoutMilliseconds = 5000;
// The exit code of a program that a test left running.
constexpr UINT kLeftRunningExitCode = 99;

bool SameName(const std::wstring& entry, const std::wstring& name) {
    return entry.size() > name.size() && entry[name.size()] == L'=' &&
           CompareStringOrdinal(entry.data(), static_cast<int>(name.size()), name.data(), static_cast<int>(name.size()),
                                TRUE) == CSTR_EQUAL;
}

std::wstring EnvironmentBlock(const Environment& extra) {
    std::vector<std::wstring> names;
    for (const auto& variable : extra) {
        names.push_back(platform::Widen(variable.first));
    }
    std::wstring block;
    LPWCH current = GetEnvironmentStringsW();
    for (LPWCH entry = current; *entry; entry += std::wcslen(entry) + 1) {
        const std::wstring text(entry);
        if (std::none_of(names.begin(), names.end(), [&](const std::wstring& name) { return SameName(text, name); })) {
            block.append(text).push_back(L'\0');
        }
    }
    FreeEnvironmentStringsW(current);
    for (const auto& [name, value] : extra) {
        block.append(platform::Widen(name + "=" + value)).push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::string& arguments, const std::string& workingDir,
                           const Environment& environment) {
    std::string quoted = "\"";
    quoted.append(ProgramPath(program)).append("\"");
    if (!arguments.empty()) {
        quoted.append(" ").append(arguments);
    }
    std::wstring commandLine = platform::Widen(quoted);
    std::wstring block = environment.empty() ? std::wstring() : EnvironmentBlock(environment);
    const std::wstring folder = platform::Widen(ProgramPath(workingDir));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        block.empty() ? nullptr : block.data(), folder.empty() ? nullptr : folder.c_str(), &startup,
                        &started)) {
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
