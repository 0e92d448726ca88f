// The operating-system services on Win32: the wide calls, with every name in UTF-8 on the programs' side.
#include "platform/System.h"

#include <windows.h>
// After windows.h, whose types these use.
#include <ntsecapi.h>
#include <shellapi.h>

#include <cstring>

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

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    // No access asked and every sharing granted: the look works on a file that another program holds.
    HANDLE h = CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info;
    BOOL got = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!got) {
        return std::nullopt;
    }
    return FileIdentity{info.dwVolumeSerialNumber,
                        static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

std::string ResolvedPath(const std::string& path) { return path; }

// The attributes a user sets on a file; read-only is not among them, since a read-only target is never written.
ErrorNumber PrepareReplacement(const std::string& model, const std::string& path) {
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    DWORD attributes = GetFileAttributesW(Widen(model).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return GetLastError();
    }
    if ((attributes & kKept) == 0) {
        return kNoError;
    }
    return SetFileAttributesW(Widen(path).c_str(), attributes & kKept) ? kNoError : GetLastError();
}

bool FolderExists(const std::string& path) {
    DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Windows moves nothing over a file that another program has open without delete sharing, as the C library opens
// a file for reading: a mail client that reads its signature file holds it for a moment only, so the move is tried
// again for a while before the refusal counts.
ErrorNumber MoveReplacing(const std::string& from, const std::string& to) {
    constexpr int kAttempts = 100;
    constexpr DWORD kPauseMs = 5;
    ErrorNumber error = kNoError;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return kNoError;
        }
        error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) {
            break;
        }
        Sleep(kPauseMs);
    }
    return error;
}

ErrorNumber RemoveFile(const std::string& path) { return DeleteFileW(Widen(path).c_str()) ? kNoError : GetLastError(); }

std::uint32_t MillisecondsSinceMidnightUtc() {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return ((now.wHour * 60u + now.wMinute) * 60u + now.wSecond) * 1000u + now.wMilliseconds;
}

MonthDay LocalMonthDay() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wMonth, now.wDay};
}

std::uint64_t SystemRandom() {
    std::uint64_t value = 0;
    // RtlGenRandom fails only when the system's provider is gone; the clock then still gives a different seed.
    if (!RtlGenRandom(&value, sizeof value)) {
        LARGE_INTEGER counter;
        QueryPerformanceCounter(&counter);
        std::memcpy(&value, &counter, sizeof value);
    }
    return value;
}

void ShowMessageBox(const std::string& text, const std::string& caption, BoxKind kind) {
    UINT flags = kind == BoxKind::kWarning ? MB_ICONWARNING : MB_ICONERROR | MB_TASKMODAL;
    MessageBoxW(nullptr, Widen(text).c_str(), Widen(caption).c_str(), flags);
}

void ShowReport(const std::string& text, const std::string& caption) {
    MessageBoxW(nullptr, Widen(text).c_str(), Widen(caption).c_str(), MB_ICONINFORMATION);
}

ErrorNumber StartProgram(const std::string& file, const std::string& parameters) {
    // A result of 32 or below is the reason of a failure; a few of them are no Windows error numbers.
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, nullptr, Widen(file).c_str(), Widen(parameters).c_str(), L"", SW_SHOWNORMAL));
    if (result > 32) {
        return kNoError;
    }
    return result == 0 ? kNotEnoughMemory : static_cast<ErrorNumber>(result);
}

void EndProcess(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

}  // namespace platform
