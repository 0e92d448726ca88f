// Temporary folders for tests, removed with everything in them.
#include "support/TempDir.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

namespace testing_support {
namespace {

std::filesystem::path NewFolder() {
    static std::atomic<unsigned> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        std::ostringstream name;
        name << "orvo-test-" << stamp << "-" << counter++;
        std::filesystem::path folder = std::filesystem::temp_directory_path() / name.str();
        if (std::filesystem::create_directory(folder)) {
            return folder;
        }
    }
}

}  // namespace

TempDir::TempDir() : root_(NewFolder()) {}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string TempDir::Path(const std::string& name) const {
    std::filesystem::path path = name.empty() ? root_ : root_ / name;
    return path.make_preferred().string();
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(root_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::Read(const std::string& name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::Exists(const std::string& name) const { return std::filesystem::exists(root_ / name); }

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

}  // namespace testing_support
