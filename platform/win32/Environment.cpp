// The environment and the program file on Windows, through the wide API.
#include "platform/Environment.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {

std::string EnvironmentValue(const std::string& name) {
    const std::wstring wideName = Widen(name);
    const DWORD needed = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (needed == 0) {
        return "";
    }
    std::wstring value(needed, L'\0');
    const DWORD got = GetEnvironmentVariableW(wideName.c_str(), value.data(), needed);
    if (got == 0 || got >= needed) {
        return "";
    }
    value.resize(got);
    return Narrow(value);
}

std::string ProgramFile() {
    // Long paths need more than MAX_PATH; the call cuts the name and says so by filling the whole buffer.
    std::wstring path(32768, L'\0');
    const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (got == 0 || got >= path.size()) {
        return "";
    }
    path.resize(got);
    return Narrow(path);
}

}  // namespace platform
