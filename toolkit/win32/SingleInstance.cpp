// The single-instance mutex on Win32: one named mutex in the user's session for each folder.
#include "toolkit/SingleInstance.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "platform/win32/WideText.h"
#include "toolkit/win32/Handles.h"

namespace toolkit {
namespace {

// A mutex name may not hold a backslash (it separates the name spaces), so the folder goes in as its hash: the
// folder made full, lower-case and without a trailing separator, so that one folder always gives one name. The case
// is folded on the wide form, as Windows compares names: on UTF-8 bytes "\u00dc" and "\u00fc" would stay two
// folders, and two rotators would write the same files. An ASCII folder gives the name it always gave.
std::string MutexName(const std::string& scope) {
    wchar_t full[MAX_PATH] = {};
    DWORD length = GetFullPathNameW(platform::Widen(scope).c_str(), MAX_PATH, full, nullptr);
    std::wstring wide = length > 0 && length < MAX_PATH ? std::wstring(full, length) : platform::Widen(scope);
    while (wide.size() > 3 && (wide.back() == L'\\' || wide.back() == L'/')) {
        wide.pop_back();
    }
    CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    const std::string folder = platform::Narrow(wide);
    std::uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
    for (unsigned char c : folder) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    char name[64];
    std::snprintf(name, sizeof name, "Local\\Orvo95.Rotator.%016llx", static_cast<unsigned long long>(hash));
    return name;
}

}  // namespace

TSingleInstance::TSingleInstance(const std::string& scope) : mutex_(std::make_unique<KernelHandle>()) {
    mutex_->Reset(CreateMutexW(nullptr, FALSE, platform::Widen(MutexName(scope)).c_str()));
    // A mutex that cannot be made at all does not keep the program from running.
    first_ = mutex_->Get() == nullptr || GetLastError() != ERROR_ALREADY_EXISTS;
}

TSingleInstance::~TSingleInstance() = default;

}  // namespace toolkit
