// Temporary folders for the benchmarks.
#include "TempFolder.h"

#include <unistd.h>

#include <string>

namespace bench {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::filesystem::filesystem_error("cannot create a temporary folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    }
    root_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string TempFolder::Path(const std::string& name) const { return (name.empty() ? root_ : root_ / name).string(); }

}  // namespace bench
