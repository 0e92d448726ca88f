// The texts the programs say about an HTML template that cannot frame a signature.
#pragma once

#include <string_view>

namespace engine {

constexpr std::string_view kTemplateUnreadable = "cannot be read";
constexpr std::string_view kTemplateNotText = "is no HTML text in an ASCII-based charset (UTF-8, windows-1252)";
constexpr std::string_view kTemplateNoMarker = "has neither {{entry}} nor {{header}} in its text";
constexpr std::string_view kTemplateKeepsPrevious = "; the target keeps its previous signature.";

}  // namespace engine
