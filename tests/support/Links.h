// Symbolic links for tests, made the way each platform's programs meet them.
#pragma once

#include <string>

namespace testing_support {

// A symbolic link at link to target for as long as it lives; Made() is false where none could be made.
class SymbolicLink {
public:
    SymbolicLink(const std::string& target, const std::string& link);
    SymbolicLink(const SymbolicLink&) = delete;
    SymbolicLink& operator=(const SymbolicLink&) = delete;
    ~SymbolicLink();

    bool Made() const { return made_; }

private:
    std::string link_;
    std::string unixLink_;  // under Wine, the Linux path of a link made on the Linux side
    bool made_ = false;
};

}  // namespace testing_support
