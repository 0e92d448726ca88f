// Symbolic links natively: the C++ library's own, removed with the test's folder.
#include "support/Links.h"

#include <filesystem>
#include <system_error>

namespace testing_support {

SymbolicLink::SymbolicLink(const std::string& target, const std::string& link) : link_(link) {
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    made_ = !error;
}

SymbolicLink::~SymbolicLink() = default;

}  // namespace testing_support
