// Line files on Win32: CreateFileW with the share modes the settings file's other users rely on.
#include "platform/File.h"

#include <windows.h>

#include <utility>

#include "platform/win32/WideText.h"

namespace platform {
namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// A device (a name such as "NUL" or "COM1" in any folder) or a pipe opens like a file but may never answer a read;
// it is refused as a folder is (5). existed, where given, tells whether OPEN_ALWAYS found the file.
File Open(const std::string& path, DWORD access, DWORD share, DWORD disposition, ErrorNumber& error,
          bool* existed = nullptr) {
    HANDLE h = CreateFileW(Widen(path).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return File();
    }
    if (existed) {
        *existed = GetLastError() == ERROR_ALREADY_EXISTS;
    }
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        error = kAccessDenied;
        return File();
    }
    error = kNoError;
    return File(reinterpret_cast<std::intptr_t>(h));
}

}  // namespace

File File::OpenForReading(const std::string& path, ErrorNumber& error) {
    return Open(path, GENERIC_READ, FILE_SHARE_WRITE, OPEN_EXISTING, error);
}

File File::OpenForSharedReading(const std::string& path, ErrorNumber& error) {
    return Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING, error);
}

File File::CreateForWriting(const std::string& path, ErrorNumber& error) {
    return Open(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, error);
}

File File::CreateForWritingAndReading(const std::string& path, ErrorNumber& error) {
    return Open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, error);
}

File File::OpenForWritingInPlace(const std::string& path, ErrorNumber& error, bool& created) {
    // Windows opens no read-only file for writing (5); Wine run by root does, and the file would then be replaced
    // without its mark and its previous name could not be removed. Refused here as Windows refuses it.
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        created = false;
        error = kAccessDenied;
        return File();
    }
    bool existed = true;
    File file = Open(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, error, &existed);
    created = file.IsOpen() && !existed;
    return file;
}

File File::CreateReplacement(const std::string& path, ErrorNumber& error) {
    return Open(path, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, CREATE_ALWAYS, error);
}

std::size_t File::Read(char* buffer, std::size_t size) {
    DWORD got = 0;
    if (!IsOpen()) {
        return 0;
    }
    if (!ReadFile(AsHandle(handle_), buffer, static_cast<DWORD>(size), &got, nullptr)) {
        if (readError_ == kNoError) {
            readError_ = GetLastError();
        }
        return 0;
    }
    return got;
}

ErrorNumber File::Write(const char* data, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(AsHandle(handle_), data, static_cast<DWORD>(size), &written, nullptr)) {
            return GetLastError();
        }
        if (written == 0) {
            return kDiskFull;
        }
        data += written;
        size -= written;
    }
    return kNoError;
}

bool File::Rewind() { return SetFilePointer(AsHandle(handle_), 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER; }

bool File::Seek(std::uint64_t offset) {
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(AsHandle(handle_), distance, nullptr, FILE_BEGIN) != 0;
}

ErrorNumber File::Empty() {
    if (!Rewind() || !SetEndOfFile(AsHandle(handle_))) {
        return GetLastError();
    }
    return kNoError;
}

ErrorNumber File::Close() {
    if (!IsOpen()) {
        return kNoError;
    }
    BOOL closed = CloseHandle(AsHandle(std::exchange(handle_, kClosed)));
    return closed ? kNoError : GetLastError();
}

// Windows moves nothing over a file open without delete sharing, so the target is let go first; this file stays open
// and unshared for writing up to the move, so that no other pass can empty it in between. Its close therefore comes
// only after the move; the flush before it is what makes the system report a write it could not make (a full disk
// or a network share that writes behind) while the target still holds its old contents.
ErrorNumber File::ReadyToMoveOver(File& target) {
    if (!FlushFileBuffers(AsHandle(handle_))) {
        return GetLastError();
    }
    return target.Close();
}

}  // namespace platform
