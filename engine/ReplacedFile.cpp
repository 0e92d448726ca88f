// Writing aside and moving into place, and the writing in place where that cannot be done.
#include "engine/ReplacedFile.h"

#include <utility>

#include "engine/Messages.h"
#include "platform/System.h"

namespace engine {

ReplacedFile::ReplacedFile(const std::string& target, InPlace inPlace, platform::ErrorNumber& error)
    : target_(platform::ResolvedPath(target)), inPlace_(inPlace) {
    held_ = platform::File::OpenForWritingInPlace(target_, error, created_);
    if (error != platform::kNoError) {
        return;
    }
    replacement_ = target_ + std::string(kReplacementSuffix);
    output_ = platform::File::CreateReplacement(replacement_, error);
    if (error == platform::kSharingViolation || (error != platform::kNoError && inPlace_ == InPlace::kRefused)) {
        // Another program's pass over the same target may be between its move and its end.
        replacement_.clear();
        return;
    }
    if (error != platform::kNoError) {
        // The folder takes no new file: the target is written as it always was, emptied first.
        replacement_.clear();
        error = held_.Empty();
        output_ = std::move(held_);
    }
}

ReplacedFile::~ReplacedFile() {
    if (committed_) {
        return;
    }
    // The file beside the target goes by name while it is still ours: once let go, the name may be another
    // pass's fresh file.
    if (!replacement_.empty()) {
        platform::RemoveFile(replacement_);
    }
    output_.Close();
    held_.Close();
    if (created_) {
        platform::RemoveFile(target_);
    }
}

platform::ErrorNumber ReplacedFile::Commit(platform::File output) {
    output_ = std::move(output);
    if (replacement_.empty()) {
        committed_ = true;
        return output_.Close();
    }
    platform::ErrorNumber error = platform::kNoError;
    if (platform::kMovesOverHeldFile) {
        // A write that fails only at the close (a network file system) must leave the target as it was, so the
        // close comes before the move; the target stays held meanwhile, so no other pass makes its file beside it.
        error = output_.Close();
        if (error != platform::kNoError) {
            return error;
        }
    } else {
        // Windows moves nothing over a file that is open, so the target is let go first; the file beside it stays
        // open and unshared for writing up to the move, so that no other pass can empty it in between, and its
        // close is checked after the move.
        held_.Close();
    }
    error = platform::PrepareReplacement(target_, replacement_);
    if (error == platform::kNoError) {
        error = platform::MoveReplacing(replacement_, target_);
    }
    if (error == platform::kNoError) {
        committed_ = true;
        held_.Close();
        return output_.Close();
    }
    return inPlace_ == InPlace::kAllowed ? WriteInPlace() : error;
}

// Copies the new contents from the file beside the target into the target, which is opened anew and emptied. The
// file beside it is read through its own handle where that is still open, or else opened again by name while the
// target is still held.
platform::ErrorNumber ReplacedFile::WriteInPlace() {
    platform::ErrorNumber error = platform::kNoError;
    if (!output_.IsOpen()) {
        output_ = platform::File::OpenForReading(replacement_, error);
    } else if (!output_.Rewind()) {
        error = platform::kReadFault;
    }
    if (error != platform::kNoError) {
        return error;
    }
    held_.Close();
    bool created = false;
    platform::File target = platform::File::OpenForWritingInPlace(target_, error, created);
    if (error == platform::kNoError) {
        error = target.Empty();
    }
    char buffer[16 * 1024];
    while (error == platform::kNoError) {
        std::size_t got = output_.Read(buffer, sizeof buffer);
        if (got == 0) {
            error = output_.ReadError();
            break;
        }
        error = target.Write(buffer, got);
    }
    platform::ErrorNumber closeError = target.Close();
    if (error == platform::kNoError) {
        error = closeError;
    }
    // The target now holds what it holds; only the file beside it goes.
    created_ = false;
    return error;
}

}  // namespace engine
