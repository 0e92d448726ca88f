// Programs started with CreateProcessA, with an environment block built from this process's own.
#include "support/win32/ProcessStart.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace testing_support {
namespace {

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

StartedProgram StartProgram(const std::string& program, const std::string& workingDir, const Environment& environment,
                            const std::vector<std::string>& arguments) {
    std::string commandLine = ProgramPath(program);
    commandLine.insert(commandLine.begin(), '"');
    commandLine.push_back('"');
    for (const std::string& argument : arguments) {
        commandLine += " \"" + argument + "\"";
    }
    std::string block = EnvironmentBlock(environment);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, block.data(),
                        ProgramPath(workingDir).c_str(), &startup, &started)) {
        throw std::runtime_error("cannot start " + program + ": error " + std::to_string(GetLastError()));
    }
    CloseHandle(started.hThread);
    return {OwnedHandle(started.hProcess), started.dwProcessId};
}

}  // namespace testing_support
