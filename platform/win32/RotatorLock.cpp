// The rotator's lock on Win32: one named mutex in the user's session for each folder.
#include "platform/RotatorLock.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {

// A mutex name may not hold a backslash (it separates the name spaces), so the folder goes in as its hash: the
// folder made full, lower-case and without a trailing separator, so that one folder always gives one name. The case
// is folded on the wide form, as Windows compares names: on UTF-8 bytes "\u00dc" and "\u00fc" would stay two
// folders, and two rotators would write the same files. An ASCII folder gives the name it always gave.
std::string RotatorLockName(const std::string& folder) {
    wchar_t full[MAX_PATH] = {};
    DWORD length = GetFullPathNameW(Widen(folder).c_str(), MAX_PATH, full, nullptr);
    std::wstring wide = length > 0 && length < MAX_PATH ? std::wstring(full, length) : Widen(folder);
    while (wide.size() > 3 && (wide.back() == L'\\' || wide.back() == L'/')) {
        wide.pop_back();
    }
    CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return "Local\\Orvo95.Rotator." + FolderKey(Narrow(wide));
}

bool RotatorRuns(const std::string& folder) {
    // Opening does not create: the mutex is there only while a rotator holds a handle to it.
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, Widen(RotatorLockName(folder)).c_str());
    if (mutex == nullptr) {
        return false;
    }
    CloseHandle(mutex);
    return true;
}

}  // namespace platform
