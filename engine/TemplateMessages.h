// The texts the programs say about an HTML template that cannot frame a signature.
#pragma once

#include <string_view>

namespace engine {

constexpr std::string_view kTemplateUnreadable = "cannot be read";
constexpr std::string_view kTemplateNotText = "is no HTML text in an ASCII-based charset (UTF-8, windows-1252)";
constexpr std::string_view kTemplateTooLarge = "is larger than 4 MB, more than any signature";
constexpr std::string_view kTemplateNoMarker = "has neither {{entry}} nor {{header}} in its text";
constexpr std::string_view kTemplateKeepsPrevious = "; the target keeps its previous signature.";
// After a target's key, for a target whose files would replace its own template.
constexpr std::string_view kTargetIsItsTemplate = " names the file of its own template!\rNothing was written.";
constexpr std::string_view kCheckTargetIsItsTemplate =
    " names the file of its own template, which the first signature would replace: nothing is written";

}  // namespace engine
