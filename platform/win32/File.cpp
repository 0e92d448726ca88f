// Line files on Win32: CreateFileA with the share modes the settings file's other users rely on.
#include "platform/File.h"

#include <windows.h>

#include <utility>

namespace platform {
namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

File Open(const std::string& path, DWORD access, DWORD share, DWORD disposition, ErrorNumber& error) {
    HANDLE h = CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = GetLastError();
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
    return Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, error);
}

File File::CreateForWriting(const std::string& path, ErrorNumber& error) {
    return Open(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, error);
}

File File::CreateForWritingAndReading(const std::string& path, ErrorNumber& error) {
    return Open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, error);
}

std::size_t File::Read(char* buffer, std::size_t size) {
    DWORD got = 0;
    if (!IsOpen() || !ReadFile(AsHandle(handle_), buffer, static_cast<DWORD>(size), &got, nullptr)) {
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

ErrorNumber File::Close() {
    if (!IsOpen()) {
        return kNoError;
    }
    BOOL closed = CloseHandle(AsHandle(std::exchange(handle_, kClosed)));
    return closed ? kNoError : GetLastError();
}

}  // namespace platform
