// The fuzz targets' folder and opens: files there stand for the user's files, so the real file code is exercised.
#include "FuzzSupport.h"

namespace fuzzing {

const testing_support::TempDir& Folder() {
    // libFuzzer gives no place to keep state between runs; the folder lives as long as the process.
    static const testing_support::TempDir folder;
    return folder;
}

platform::File OpenExisting(const std::string& path) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForReading(path, error);
    Require(error == platform::kNoError, "a file of the fuzz folder opens for reading");
    return file;
}

platform::File CreateNew(const std::string& path) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::CreateReplacement(path, error);
    Require(error == platform::kNoError, "a file of the fuzz folder opens for writing");
    return file;
}

}  // namespace fuzzing
