// One running copy of a program for each scope (the rotator's: its settings folder), found through a named mutex.
#pragma once

#include <memory>
#include <string>

namespace toolkit {

class KernelHandle;

// Holds the scope's mutex for as long as it exists; the first copy to make one for that scope owns it.
class TSingleInstance {
public:
    // scope names what one copy stands for; folders are compared as Windows compares paths, whatever their case
    // or a trailing separator.
    explicit TSingleInstance(const std::string& scope);
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;
    ~TSingleInstance();

    // False when another copy holds the scope already.
    bool First() const { return first_; }

private:
    std::unique_ptr<KernelHandle> mutex_;
    bool first_ = true;
};

}  // namespace toolkit
