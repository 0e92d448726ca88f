// The texts the programs say about an HTML template that cannot frame a signature.
#pragma once

#include <string_view>

namespace engine {

constexpr std::string_view kTemplateUnreadable = "cannot be read";
constexpr std::string_view kTemplateNotText = "is no HTML text in an ASCII-based charset (UTF-8, windows-1252)";
constexpr std::string_view kTemplateTooLarge = "is larger than 4 MB, more than any signature";
constexpr std::string_view kTemplateOtherCharset =
    "declares a charset other than UTF-8 and windows-1252, whose letters would be shown wrong";
constexpr std::string_view kTemplateTooManyMarkers =
    "has more than 100 markers, which would copy the texts more often than any signature shows them";
constexpr std::string_view kTemplateNoMarker = "has neither {{entry}} nor {{header}} in its text";
constexpr std::string_view kTemplateKeepsPrevious = "; the target keeps its previous signature.";
// After a target's key, for a target whose files would replace a template (its own, or another target's): the
// template's key and path follow the start.
constexpr std::string_view kTargetIsATemplate = " names the file of the template ";
constexpr std::string_view kTargetIsATemplateEnd = "!\rNothing was written.";
constexpr std::string_view kCheckTargetIsATemplateEnd = ", which the first signature would replace: nothing is written";

}  // namespace engine
