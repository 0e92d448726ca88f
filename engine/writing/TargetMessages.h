// The texts the programs say about a newer target that cannot be written; each follows the target's key.
#pragma once

#include <string_view>

namespace engine {

constexpr std::string_view kOutlookNoName =
    " names no Outlook signature: write outlook:NAME, or outlook: and a full path ending in the name; the target "
    "is not written.";
constexpr std::string_view kOutlookNoFolder =
    " names Outlook's own Signatures folder, which this system has none of: write outlook: and a full path ending "
    "in the name; the target is not written.";

constexpr std::string_view kTargetControlCharacter =
    " holds a control character (a NUL byte, a tab, a line end), which no file name may hold; the target is not "
    "written.";

// A failure to write one file of a newer target: the file's path, then this, then the failure's own message.
constexpr std::string_view kFileFailed = " could not be written:\r";
// A file of a set's name with kPreviousSuffix that is not a second name of that file: the user's own, kept.
constexpr std::string_view kPreviousInTheWay =
    " is in the way: the set keeps each file's previous contents under that name while it is replaced. Rename or "
    "remove it; the target is not written.";
// A file of a set that has another name (a hard link), which its replacement would part from it.
constexpr std::string_view kSetFileOtherName =
    " has another name (a hard link): a file of a set is replaced whole, and the other name would keep the old text "
    "unseen. Remove the other name, or make it a symbolic link; the target is not written.";

}  // namespace engine
