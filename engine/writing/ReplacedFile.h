// A file replaced whole: a program that reads it at any moment sees the old contents or the new, never a part.
#pragma once

#include <string>

#include "platform/ErrorNumber.h"
#include "platform/File.h"

namespace engine {

// The new contents go to a file beside the target (its name with kReplacementSuffix), which then takes the
// target's place in one move. A link is followed, so the file it points to is replaced and the link stays; the
// target keeps its owner and permissions. Where no file can be made beside it, or the move is refused (another
// program holds the target without letting it be deleted), the contents are written into the target in place where
// InPlace allows it, and the target stays as it was where it does not.
class ReplacedFile {
public:
    enum class InPlace {
        kAllowed,  // a signature: better written in place than not at all
        kRefused,  // the settings file, a file of a set: replaced whole or not at all
    };

    // Where InPlace is refused, a file of the target's name with kPreviousSuffix is removed only when it is a
    // second name of the target (one a pass killed after its KeepPrevious left); any other file of that name is the
    // user's, kept, and the target then fails here with kFileExists. A target that still has another name fails
    // here with kAccessDenied: replaced, it would part from that name, which would keep the old text unseen.
    // Obstacle tells which.
    // Opens the target for writing without emptying it, so that a missing folder (3), a read-only target (5) and
    // a target another program holds (32) fail here, before anything is written; then makes the file beside it.
    ReplacedFile(const std::string& target, InPlace inPlace, platform::ErrorNumber& error);
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;
    // Contents that were never committed go, with the file beside the target (removed by name while it is still
    // held, so that the name cannot be another pass's by then) and a target this made.
    ~ReplacedFile();

    enum class Obstacle {
        kNone,
        kPreviousInTheWay,  // the target's name with kPreviousSuffix is a file of the user's
        kOtherName,         // the target has another name (a hard link)
    };
    Obstacle FoundObstacle() const { return obstacle_; }
    // Where the new contents are to be written; given back to Ready or Commit.
    platform::File TakeOutput() { return std::move(output_); }
    // Makes what was written to output ready to take the target's place: closed (or flushed) and checked, with the
    // target's owner and permissions; 0, or the error number of the step that failed, with the target as it was.
    // Where the contents may go in place, a target that cannot be moved over fails only at Move.
    platform::ErrorNumber Ready(platform::File output);
    // Puts the readied contents in the target's place; 0, or the error number of the step that failed, which
    // leaves the target as it was where the contents were not written in place.
    platform::ErrorNumber Move();
    // Ready, then Move.
    platform::ErrorNumber Commit(platform::File output);

    // For a file of a set, between Ready and Move: gives the target a second name where the file system has them,
    // which Undo can move back after Move, should a later file of the set fail to move; 0, or the error number of
    // a program that keeps the target from being moved over.
    platform::ErrorNumber KeepPrevious();
    // After Move: the target as it was, its kept previous file or no file where there was none.
    platform::ErrorNumber Undo();

private:
    platform::ErrorNumber WriteInPlace();

    std::string target_;
    InPlace inPlace_;
    std::string replacement_;  // empty when the contents go into the target in place
    std::string previous_;     // the target's second name that KeepPrevious gave it, while it stands
    platform::File held_;      // the target, open for writing while the new contents are written
    platform::File output_;
    platform::ErrorNumber unmovable_ = platform::kNoError;  // why the target cannot be moved over, found by Ready
    bool created_ = false;                                  // the target did not exist before
    bool committed_ = false;
    Obstacle obstacle_ = Obstacle::kNone;
};

}  // namespace engine
