// Writing aside and moving into place, and the writing in place where that cannot be done.
#include "engine/writing/ReplacedFile.h"

#include <optional>
#include <utility>

#include "engine/model/Messages.h"
#include "platform/System.h"

namespace engine {

ReplacedFile::ReplacedFile(const std::string& target, InPlace inPlace, platform::ErrorNumber& error)
    : inPlace_(inPlace) {
    bool found = false;
    target_ = platform::ResolvedPath(target, &found);
    if (inPlace_ == InPlace::kRefused) {
        // A second name left by a pass that was killed between its KeepPrevious and its end would make the target
        // look hard-linked; it goes before the target is held, which on Windows shares no deletion. A file of that
        // name that is not the target is the user's.
        const std::string previous = target_ + std::string(kPreviousSuffix);
        if (const std::optional<platform::FileIdentity> kept = platform::IdentityOf(previous)) {
            if (kept != platform::IdentityOf(target_)) {
                obstacle_ = Obstacle::kPreviousInTheWay;
                error = platform::kFileExists;
                return;
            }
            platform::RemoveFile(previous);
        }
        if (platform::NameCountOf(target_) > 1) {
            obstacle_ = Obstacle::kOtherName;
            error = platform::kAccessDenied;
            return;
        }
    }
    held_ = platform::File::OpenForWritingInPlace(target_, error, created_);
    if (error != platform::kNoError) {
        return;
    }
    if (!found) {
        // Windows follows no link to a file that does not exist, and under Wine the open through such a link even
        // reports the file as there: the open has made it where the link points, and only now does the link lead
        // to it. That file is the one replaced (or removed again after a failure), and the link stays.
        if (std::string made = platform::ResolvedPath(target_); made != target_) {
            target_ = std::move(made);
            created_ = true;
        }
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
    if (!previous_.empty()) {
        platform::RemoveFile(previous_);
    }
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

platform::ErrorNumber ReplacedFile::Ready(platform::File output) {
    output_ = std::move(output);
    if (replacement_.empty()) {
        return platform::kNoError;
    }
    if (platform::ErrorNumber error = output_.ReadyToMoveOver(held_); error != platform::kNoError) {
        return error;
    }
    unmovable_ = platform::PrepareReplacement(target_, replacement_);
    return inPlace_ == InPlace::kRefused ? unmovable_ : platform::kNoError;
}

platform::ErrorNumber ReplacedFile::Move() {
    if (replacement_.empty()) {
        committed_ = true;
        return output_.Close();
    }
    platform::ErrorNumber error = unmovable_;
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

platform::ErrorNumber ReplacedFile::Commit(platform::File output) {
    const platform::ErrorNumber error = Ready(std::move(output));
    return error == platform::kNoError ? Move() : error;
}

platform::ErrorNumber ReplacedFile::KeepPrevious() {
    if (created_ || replacement_.empty()) {
        return platform::kNoError;
    }
    // A target that cannot be moved over now is found before any file of the set has moved, and its second name,
    // which nobody could remove while the other program holds it, is not made.
    if (platform::ErrorNumber error = platform::WaitUntilReplaceable(target_); error != platform::kNoError) {
        return error;
    }
    // A file system without second names (FAT) keeps no previous file: there the check above is all the set has,
    // which is better than a set never written.
    const std::string previous = target_ + std::string(kPreviousSuffix);
    if (platform::LinkFile(target_, previous) == platform::kNoError) {
        previous_ = previous;
    }
    return platform::kNoError;
}

platform::ErrorNumber ReplacedFile::Undo() {
    if (created_) {
        return platform::RemoveFile(target_);
    }
    if (previous_.empty()) {
        return platform::kNoError;
    }
    const platform::ErrorNumber error = platform::MoveReplacing(previous_, target_);
    if (error == platform::kNoError) {
        previous_.clear();
    }
    return error;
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
