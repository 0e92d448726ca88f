// The single-instance mutex on Win32: one named mutex in the user's session for each folder.
#include "toolkit/SingleInstance.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "toolkit/win32/Handles.h"

namespace toolkit {
namespace {

// A mutex name may not hold a backslash (it separates the name spaces), so the folder goes in as its hash: the
// folder made full, lower-case and without a trailing separator, so that one folder always gives one name.
std::string MutexName(const std::string& scope) {
    char full[MAX_PATH] = {};
    DWORD length = GetFullPathNameA(scope.c_str(), sizeof full, full, nullptr);
    std::string folder = length > 0 && length < sizeof full ? std::string(full, length) : scope;
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) {
        folder.pop_back();
    }
    CharLowerBuffA(folder.data(), static_cast<DWORD>(folder.size()));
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
    mutex_->Reset(CreateMutexA(nullptr, FALSE, MutexName(scope).c_str()));
    // A mutex that cannot be made at all does not keep the program from running.
    first_ = mutex_->Get() == nullptr || GetLastError() != ERROR_ALREADY_EXISTS;
}

TSingleInstance::~TSingleInstance() = default;

}  // namespace toolkit
