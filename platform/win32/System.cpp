// The operating-system services on Win32: the real ANSI calls, with no code page conversion.
#include "platform/System.h"

#include <windows.h>
#include <shellapi.h>

namespace platform {

char PathSeparator() { return '\\'; }

std::string CurrentDirectory() {
    char buffer[260] = {};
    DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

std::string WindowsDirectory() {
    char buffer[255] = {};
    GetWindowsDirectoryA(buffer, sizeof buffer);
    return buffer;
}

bool FileExists(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

ErrorNumber MoveReplacing(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? kNoError
                                                                                                     : GetLastError();
}

ErrorNumber RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) ? kNoError : GetLastError(); }

std::uint32_t MillisecondsSinceMidnightUtc() {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return ((now.wHour * 60u + now.wMinute) * 60u + now.wSecond) * 1000u + now.wMilliseconds;
}

void ShowMessageBox(const std::string& text, const std::string& caption, BoxKind kind) {
    UINT flags = kind == BoxKind::kWarning ? MB_ICONWARNING : MB_ICONERROR | MB_TASKMODAL;
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), flags);
}

void StartProgram(const std::string& file, const std::string& parameters) {
    ShellExecuteA(nullptr, nullptr, file.c_str(), parameters.c_str(), "", SW_SHOWNORMAL);
}

void EndProcess(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

}  // namespace platform
