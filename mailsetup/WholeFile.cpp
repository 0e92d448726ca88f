// Whole files through the tree's own reader and its replaced file.
#include "mailsetup/WholeFile.h"

#include "engine/model/ReadToEnd.h"
#include "engine/writing/ReplacedFile.h"
#include "platform/File.h"
#include "platform/System.h"

namespace mailsetup {

std::optional<std::string> ReadWholeFile(const std::string& path, platform::ErrorNumber& error) {
    error = platform::kNoError;
    if (!platform::FileExists(path)) {
        return std::nullopt;
    }
    platform::File file = platform::File::OpenForReading(path, error);
    if (error != platform::kNoError) {
        return std::nullopt;
    }
    std::optional<std::string> contents = engine::ReadToEnd(file, kMostFileBytes);
    error = file.ReadError() != platform::kNoError ? file.ReadError()
            : contents                             ? platform::kNoError
                                                   : platform::kNotEnoughMemory;
    return error == platform::kNoError ? contents : std::nullopt;
}

platform::ErrorNumber ReplaceWholeFile(const std::string& path, const std::string& contents) {
    platform::ErrorNumber error = platform::kNoError;
    engine::ReplacedFile replaced(path, engine::ReplacedFile::InPlace::kRefused, error);
    if (error != platform::kNoError) {
        return error;
    }
    platform::File output = replaced.TakeOutput();
    if (error = output.Write(contents.data(), contents.size()); error != platform::kNoError) {
        return error;
    }
    return replaced.Commit(std::move(output));
}

platform::ErrorNumber WriteCopyOf(const std::string& original, const std::string& copy, const std::string& contents) {
    platform::ErrorNumber error = ReplaceWholeFile(copy, "");
    if (error == platform::kNoError) {
        error = platform::PrepareReplacement(original, copy);
    }
    if (error == platform::kNoError) {
        error = ReplaceWholeFile(copy, contents);
    }
    if (error != platform::kNoError && platform::FileExists(copy)) {
        platform::RemoveFile(copy);
    }
    return error;
}

}  // namespace mailsetup
