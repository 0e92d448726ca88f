// The operating-system services on Win32: the wide calls, with every name in UTF-8 on the programs' side.
#include "platform/System.h"

#include <windows.h>
// shellapi.h needs the types windows.h declares.
#include <shellapi.h>

#include "platform/Utf8.h"
#include "platform/win32/WideText.h"

namespace platform {

char PathSeparator() { return '\\'; }

std::string CurrentDirectory() {
    wchar_t buffer[260] = {};
    DWORD length = GetCurrentDirectoryW(260, buffer);
    return length > 0 && length < 260 ? Narrow(std::wstring(buffer, length)) : std::string();
}

std::string WindowsDirectory() {
    wchar_t buffer[255] = {};
    GetWindowsDirectoryW(buffer, 255);
    return Narrow(buffer);
}

bool FileExists(const std::string& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Widen(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

ErrorNumber MoveReplacing(const std::string& from, const std::string& to) {
    return MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? kNoError
               : GetLastError();
}

ErrorNumber RemoveFile(const std::string& path) { return DeleteFileW(Widen(path).c_str()) ? kNoError : GetLastError(); }

std::string ProfileString(const std::string& section, const std::string& key, const std::string& defaultText,
                          const std::string& path) {
    char buffer[1024] = {};
    DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultText.c_str(), buffer, sizeof buffer,
                                            path.c_str());
    return std::string(buffer, length);
}

// Windows reads a settings file with a mark (UTF-8 or UTF-16) as Unicode, and one without in the ANSI code page.
// A file without a mark that today's editors saved in UTF-8 then comes back as the ANSI reading of its bytes:
// those bytes, where they are UTF-8, are the text.
std::string ProfileText(const std::string& section, const std::string& key, const std::string& defaultText,
                        const std::string& path) {
    wchar_t buffer[1024] = {};
    DWORD length = GetPrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), Widen(defaultText).c_str(),
                                            buffer, 1024, Widen(path).c_str());
    const std::wstring value(buffer, length);
    if (value.empty()) {
        return std::string();
    }
    const int size = static_cast<int>(value.size());
    BOOL lossy = FALSE;
    std::string bytes(
        static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, value.data(), size, nullptr, 0, nullptr, &lossy)),
        '\0');
    WideCharToMultiByte(CP_ACP, 0, value.data(), size, bytes.data(), static_cast<int>(bytes.size()), nullptr, &lossy);
    return !lossy && IsUtf8(bytes) ? bytes : Narrow(value);
}

std::uint32_t MillisecondsSinceMidnightUtc() {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return ((now.wHour * 60u + now.wMinute) * 60u + now.wSecond) * 1000u + now.wMilliseconds;
}

void ShowMessageBox(const std::string& text, const std::string& caption, BoxKind kind) {
    UINT flags = kind == BoxKind::kWarning ? MB_ICONWARNING : MB_ICONERROR | MB_TASKMODAL;
    MessageBoxW(nullptr, Widen(text).c_str(), Widen(caption).c_str(), flags);
}

void StartProgram(const std::string& file, const std::string& parameters) {
    ShellExecuteW(nullptr, nullptr, Widen(file).c_str(), Widen(parameters).c_str(), L"", SW_SHOWNORMAL);
}

void EndProcess(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

}  // namespace platform
