// Symbolic links on Windows, and under Wine, whose CreateSymbolicLinkW reports success and makes nothing: there the
// link is made on the Linux side, by Linux's own ln, which Wine starts as it starts any program.
#include "support/Links.h"

#include <windows.h>

#include <filesystem>
#include <functional>

namespace testing_support {
namespace {

using UnixFileName = char*(CDECL*)(const wchar_t*);

// The Linux path Wine maps a Windows path to; empty outside Wine.
std::string UnixPathOf(const std::wstring& path) {
    auto convert = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = convert ? convert(path.c_str()) : nullptr;
    if (!name) {
        return "";
    }
    std::string result(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

bool IsLink(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Runs a Linux program under Wine, which gives no handle to wait on for it: done tells when it has done its work.
bool RunLinuxProgram(const std::wstring& program, const std::wstring& arguments, const std::function<bool()>& done) {
    std::wstring command = program + L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    for (int wait = 0; wait < 500; ++wait) {
        if (done()) {
            return true;
        }
        Sleep(10);
    }
    return false;
}

std::wstring Quoted(const std::string& unixPath) { return L"\"" + std::filesystem::path(unixPath).wstring() + L"\""; }

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

SymbolicLink::SymbolicLink(const std::string& target, const std::string& link) : link_(link) {
    const std::wstring wideTarget = std::filesystem::path(target).wstring();
    const std::wstring wideLink = std::filesystem::path(link).wstring();
    constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE, for a developer's machine
    if (CreateSymbolicLinkW(wideLink.c_str(), wideTarget.c_str(), kUnprivileged) && IsLink(wideLink)) {
        made_ = true;
        return;
    }
    const std::string unixTarget = UnixPathOf(wideTarget);
    unixLink_ = UnixPathOf(wideLink);
    made_ = !unixTarget.empty() && !unixLink_.empty() &&
            RunLinuxProgram(L"Z:\\bin\\ln", L"-s " + Quoted(unixTarget) + L" " + Quoted(unixLink_),
                            [&] { return Exists(wideLink); });
}

// Wine follows a link also when it deletes one: a Linux link goes by Linux's own rm, before the folder is removed.
SymbolicLink::~SymbolicLink() {
    if (!made_ || unixLink_.empty()) {
        return;
    }
    const std::string unixLink = unixLink_;
    RunLinuxProgram(L"Z:\\bin\\rm", L"-f " + Quoted(unixLink), [&] {
        std::error_code error;
        return !std::filesystem::is_symlink(std::filesystem::path(unixLink), error) &&
               !std::filesystem::exists(std::filesystem::path(link_), error);
    });
}

}  // namespace testing_support
