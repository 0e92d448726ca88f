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

}  // namespace engine
