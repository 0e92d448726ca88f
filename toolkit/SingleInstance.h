// One running copy of a program for each scope (the rotator's: its settings folder), found through a named mutex.
#pragma once

#include <memory>
#include <string>

namespace toolkit {

class KernelHandle;

// Holds the scope's mutex for as long as it exists; the first copy to make one for that scope owns it. The first
// copy also names its scope in the title of a hidden window of signClass, so that a program that ends every copy
// (an installer replacing their files) can start each again for its own scope.
class TSingleInstance {
public:
    // scope names what one copy stands for; folders are compared as Windows compares paths, whatever their case
    // or a trailing separator.
    TSingleInstance(const std::string& scope, const std::string& signClass);
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;
    ~TSingleInstance();

    // False when another copy holds the scope already.
    bool First() const { return first_; }

private:
    class Sign;  // the hidden window that names the scope
    std::unique_ptr<KernelHandle> mutex_;
    std::unique_ptr<Sign> sign_;
    bool first_ = true;
};

}  // namespace toolkit
