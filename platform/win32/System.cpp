// The operating-system services on Win32: the wide calls, with every name in UTF-8 on the programs' side.
#include "platform/System.h"

#include <windows.h>

// After windows.h, whose types these use.
#include <aclapi.h>
#include <ntsecapi.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstring>
#include <optional>

#include "platform/Console.h"
#include "platform/win32/WideText.h"

namespace platform {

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

std::size_t TextLength(const std::string& text) { return Widen(text).size(); }

bool FileExists(const std::string& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Widen(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsSpecialFile(const std::string& path) {
    // A name FindFirstFile finds is a file or a folder: devices and pipes have names it does not list.
    (void)path;
    return false;
}

namespace {

std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(const std::string& path) {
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
    return info;
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    const std::optional<BY_HANDLE_FILE_INFORMATION> info = InformationOf(path);
    if (!info) {
        return std::nullopt;
    }
    return FileIdentity{info->dwVolumeSerialNumber,
                        static_cast<std::uint64_t>(info->nFileIndexHigh) << 32 | info->nFileIndexLow};
}

std::uint32_t NameCountOf(const std::string& path) {
    const std::optional<BY_HANDLE_FILE_INFORMATION> info = InformationOf(path);
    return info ? info->nNumberOfLinks : 0;
}

bool LockedByAnotherProgram(const std::string& path) {
    ErrorNumber error = kNoError;
    return FileExists(path) && !File::OpenForReading(path, error).IsOpen() && error == ERROR_SHARING_VIOLATION;
}

// The file's own name as Windows reports it for an open handle: every symbolic link and junction on the way is
// followed, so that a move replaces the file the link points to and not the link itself.
bool SameFileName(const std::string& a, const std::string& b) {
    return CompareStringOrdinal(Widen(a).c_str(), -1, Widen(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::string ResolvedPath(const std::string& path, bool* found) {
    HANDLE h = CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (found) {
        *found = h != INVALID_HANDLE_VALUE;
    }
    if (h == INVALID_HANDLE_VALUE) {
        return path;
    }
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
    if (length >= final.size()) {
        final.resize(length);
        length = GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
    }
    CloseHandle(h);
    if (length == 0 || length >= final.size()) {
        return path;
    }
    final.resize(length);
    // The answer comes in the long form; the programs' messages and the replacement's name use the usual one.
    constexpr std::wstring_view kUnc = L"\\\\?\\UNC\\";
    constexpr std::wstring_view kLong = L"\\\\?\\";
    if (final.starts_with(kUnc)) {
        final.replace(0, kUnc.size(), L"\\\\");
    } else if (final.starts_with(kLong)) {
        final.erase(0, kLong.size());
    }
    return Narrow(final);
}

namespace {

// The attributes a user sets on a file; read-only is not among them, since a read-only target is never written.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Hidden and system are given only after the move: Windows refuses to create a file over a hidden or system one
// (5), so a replacement that a killed process left behind with them would make every later pass write in place.
constexpr DWORD kAttributesAfterMove = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Gives path the access list of the file open as model, where that list is the file's own: explicit entries, or
// a list that takes nothing from its folder. A list that its folder hands down entirely comes to the new file in
// that folder anyway. The owner is not carried: it stays the user who runs the program, as for every file he
// makes, since taking another's would need a privilege the programs do not ask for.
ErrorNumber CarryAccessList(HANDLE model, const std::string& path) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(model, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        // A file system without access lists (FAT, a share that keeps none) has none to carry.
        return kNoError;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    const bool keepsItsOwn = (control & SE_DACL_PROTECTED) != 0;
    bool explicitEntries = list == nullptr;
    for (DWORD i = 0; list != nullptr && i < list->AceCount && !explicitEntries; ++i) {
        void* entry = nullptr;
        explicitEntries = GetAce(list, i, &entry) && (static_cast<ACE_HEADER*>(entry)->AceFlags & INHERITED_ACE) == 0;
    }
    DWORD error = ERROR_SUCCESS;
    if (keepsItsOwn || explicitEntries) {
        std::wstring widePath = Widen(path);
        error = SetNamedSecurityInfoW(widePath.data(), SE_FILE_OBJECT,
                                      DACL_SECURITY_INFORMATION | (keepsItsOwn ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                               : UNPROTECTED_DACL_SECURITY_INFORMATION),
                                      nullptr, nullptr, list, nullptr);
    }
    LocalFree(descriptor);
    return error;
}

}  // namespace

// A move would part a file with other names (hard links) from them, so such a file is refused here and written in
// place, as the native build does. Its access list goes with it; where that cannot be, the file is written in place,
// which keeps the list.
ErrorNumber PrepareReplacement(const std::string& model, const std::string& path) {
    HANDLE h = CreateFileW(Widen(model).c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return GetLastError();
    }
    BY_HANDLE_FILE_INFORMATION info;
    BOOL got = GetFileInformationByHandle(h, &info);
    ErrorNumber error = got ? kNoError : GetLastError();
    if (error == kNoError && info.nNumberOfLinks <= 1) {
        error = CarryAccessList(h, path);
    }
    CloseHandle(h);
    if (error != kNoError) {
        return error;
    }
    if (info.nNumberOfLinks > 1) {
        return kAccessDenied;
    }
    DWORD before = info.dwFileAttributes & kKeptAttributes & ~kAttributesAfterMove;
    if (before == 0) {
        return kNoError;
    }
    return SetFileAttributesW(Widen(path).c_str(), before) ? kNoError : GetLastError();
}

bool FolderExists(const std::string& path) {
    DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

ErrorNumber MakeFolder(const std::string& path) {
    if (CreateDirectoryW(Widen(path).c_str(), nullptr)) {
        return kNoError;
    }
    const ErrorNumber error = GetLastError();
    return error == ERROR_ALREADY_EXISTS && FolderExists(path) ? kNoError : error;
}

namespace {

// How long a move over a file, or a look whether one would be refused, is tried again, and the pause between.
constexpr ULONGLONG kRetryMs = 500;
constexpr DWORD kPauseMs = 5;

}  // namespace

// An open for deletion alone, sharing everything, is refused exactly while another program holds the file without
// sharing its deletion; it is tried again for as long as a move would be.
ErrorNumber WaitUntilReplaceable(const std::string& path) {
    const std::wstring widePath = Widen(path);
    const ULONGLONG deadline = GetTickCount64() + kRetryMs;
    for (;;) {
        HANDLE h = CreateFileW(widePath.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return kNoError;
        }
        const ErrorNumber error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION || GetTickCount64() >= deadline) {
            return error;
        }
        Sleep(kPauseMs);
    }
}

// Windows moves nothing over a file that another program has open without delete sharing, as the C library opens
// a file for reading: a mail client that reads its signature file holds it for a moment only, so the move is tried
// again for half a second before the refusal counts.
// The retry is bounded by the clock, not by a count of pauses: a Sleep lasts at least one tick of the system's timer
// (about 15.6 ms by default), so 100 pauses of 5 ms would hold the rotator's window thread for over a second and a
// half. Hidden and system, which the replacement must not carry before the move, are given to the target after it.
ErrorNumber MoveReplacing(const std::string& from, const std::string& to) {
    const std::wstring wideFrom = Widen(from);
    const std::wstring wideTo = Widen(to);
    DWORD old = GetFileAttributesW(wideTo.c_str());
    DWORD after = old == INVALID_FILE_ATTRIBUTES ? 0 : old & kAttributesAfterMove;
    const ULONGLONG deadline = GetTickCount64() + kRetryMs;
    ErrorNumber error = kNoError;
    for (;;) {
        if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            break;
        }
        error = GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) || GetTickCount64() >= deadline) {
            return error;
        }
        Sleep(kPauseMs);
    }
    if (after == 0) {
        return kNoError;
    }
    DWORD moved = GetFileAttributesW(wideTo.c_str());
    return moved != INVALID_FILE_ATTRIBUTES &&
                   SetFileAttributesW(wideTo.c_str(), (moved & ~FILE_ATTRIBUTE_NORMAL) | after)
               ? kNoError
               : GetLastError();
}

ErrorNumber RemoveFile(const std::string& path) { return DeleteFileW(Widen(path).c_str()) ? kNoError : GetLastError(); }

ErrorNumber LinkFile(const std::string& path, const std::string& newName) {
    return CreateHardLinkW(Widen(newName).c_str(), Widen(path).c_str(), nullptr) ? kNoError : GetLastError();
}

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

void ShowWrongCommandLine(const std::string& text, const std::string& caption) {
    WriteStandardError(text);
    std::string boxed = text;
    for (char& c : boxed) {
        c = c == '\n' ? '\r' : c;
    }
    ShowMessageBox(boxed, caption, BoxKind::kWarning);
}

ErrorNumber ShowReport(const std::string& text, const std::string& caption) {
    return MessageBoxW(nullptr, Widen(text).c_str(), Widen(caption).c_str(), MB_ICONINFORMATION) != 0 ? kNoError
                                                                                                      : GetLastError();
}

std::string ProgramFileOf(const std::string& word) {
    if (word.find_first_of("\\/") != std::string::npos) {
        return word;
    }
    std::wstring found(MAX_PATH, L'\0');
    const DWORD length =
        SearchPathW(nullptr, Widen(word).c_str(), L".exe", static_cast<DWORD>(found.size()), found.data(), nullptr);
    if (length == 0 || length >= found.size()) {
        return "";
    }
    found.resize(length);
    return Narrow(found);
}

namespace {

// A program file on a disk of this machine, named with its folder: the shell starts it with CreateProcess and no
// shell extension, so it needs no COM. Anything else (a document or an address, which its handler opens; a program
// on a network share, whose zone the shell checks; a bare name, which the shell looks up) may need COM.
bool IsLocalProgram(const std::string& file) {
    const std::wstring wide = Widen(file);
    const std::wstring::size_type dot = wide.find_last_of(L'.');
    if (wide.size() < 3 || wide[1] != L':' || dot == std::wstring::npos ||
        CompareStringOrdinal(wide.c_str() + dot, -1, L".exe", -1, TRUE) != CSTR_EQUAL) {
        return false;
    }
    const wchar_t root[] = {wide[0], L':', L'\\', L'\0'};
    const UINT drive = GetDriveTypeW(root);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return (drive == DRIVE_FIXED || drive == DRIVE_REMOVABLE || drive == DRIVE_RAMDISK) &&
           attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// COM on the calling thread for as long as it lives, from ole32 loaded only then: the programs import none of it,
// so that a start that needs no COM does not pay for loading it. Where it cannot be had, the start goes on
// without, as ShellExecute does for most files. The thread's own COM, where it has one, is kept as it is.
class ShellCom {
public:
    ShellCom() : ole32_(LoadLibraryW(L"ole32.dll")) {
        using Initialize = HRESULT(WINAPI*)(void*, DWORD);
        const auto initialize =
            ole32_ ? reinterpret_cast<Initialize>(reinterpret_cast<void*>(GetProcAddress(ole32_, "CoInitializeEx")))
                   : nullptr;
        initialized_ = initialize && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    }
    ShellCom(const ShellCom&) = delete;
    ShellCom& operator=(const ShellCom&) = delete;
    ~ShellCom() {
        using Uninitialize = void(WINAPI*)();
        if (initialized_) {
            reinterpret_cast<Uninitialize>(reinterpret_cast<void*>(GetProcAddress(ole32_, "CoUninitialize")))();
        }
        if (ole32_) {
            FreeLibrary(ole32_);
        }
    }

private:
    HMODULE ole32_;
    bool initialized_ = false;
};

}  // namespace

ErrorNumber StartProgram(const std::string& file, const std::string& parameters) {
    // Windows asks for COM on the calling thread before ShellExecute, for a shell extension that handles the start;
    // a local program needs none, and COM is dear under Wine (it loads the display driver and starts the desktop
    // process), so it is set up only for the other starts.
    std::optional<ShellCom> com;
    if (!IsLocalProgram(file)) {
        com.emplace();
    }
    // A result of 32 or below is the reason of a failure; a few of them are no Windows error numbers.
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, nullptr, Widen(file).c_str(), Widen(parameters).c_str(), L"", SW_SHOWNORMAL));
    com.reset();
    if (result > 32) {
        return kNoError;
    }
    return result == 0 ? kNotEnoughMemory : static_cast<ErrorNumber>(result);
}

void EndProcess(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

}  // namespace platform
