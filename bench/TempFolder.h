// A fresh folder under the system's temporary directory, removed with its contents when the benchmark ends.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    std::string Path(const std::string& name = "") const;

private:
    std::filesystem::path root_;
};

}  // namespace bench
