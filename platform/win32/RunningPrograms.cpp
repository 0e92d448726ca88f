// The processes of this session through a Tool Help snapshot, which Windows and Wine both keep of every process
// the user can see.
#include "platform/RunningPrograms.h"

#include <windows.h>

// After windows.h, whose types it uses.
#include <tlhelp32.h>

#include "platform/win32/WideText.h"

namespace platform {
namespace {

// Owns the snapshot; closed on every way out.
class Snapshot {
public:
    Snapshot() : handle_(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)) {}
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

bool ProgramRunsNamed(const std::string& fileName) {
    const Snapshot snapshot;
    // Without a list nothing can be said to be closed: the program counts as running.
    if (snapshot.Get() == INVALID_HANDLE_VALUE) {
        return true;
    }
    const std::wstring wanted = Widen(fileName);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        if (CompareStringOrdinal(entry.szExeFile, -1, wanted.c_str(), -1, TRUE) == CSTR_EQUAL) {
            return true;
        }
    }
    return false;
}

std::vector<StartedProcess> ProcessesNamed(const std::string&) { return {}; }

}  // namespace platform
