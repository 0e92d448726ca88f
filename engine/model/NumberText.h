// The conversion of a settings text into a 32-bit signed number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Leading spaces, then an optionally signed decimal in the 32-bit range, or "$" (or "0x", "0X" in a text longer
// than 2) with 1 to 8 hex digits whose bit pattern is taken as signed; nothing may follow. Else no number.
std::optional<std::int32_t> ParseNumber(std::string_view text);

}  // namespace engine
