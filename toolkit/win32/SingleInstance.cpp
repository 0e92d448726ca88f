// The single-instance mutex on Win32: one named mutex in the user's session for each folder.
#include "toolkit/SingleInstance.h"

#include <windows.h>

#include "platform/RotatorLock.h"
#include "platform/win32/WideText.h"
#include "toolkit/win32/Handles.h"

namespace toolkit {

TSingleInstance::TSingleInstance(const std::string& scope) : mutex_(std::make_unique<KernelHandle>()) {
    mutex_->Reset(CreateMutexW(nullptr, FALSE, platform::Widen(platform::RotatorLockName(scope)).c_str()));
    // A mutex that cannot be made at all does not keep the program from running.
    first_ = mutex_->Get() == nullptr || GetLastError() != ERROR_ALREADY_EXISTS;
}

TSingleInstance::~TSingleInstance() = default;

}  // namespace toolkit
