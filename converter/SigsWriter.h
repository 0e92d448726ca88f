// Setting the Sigs key of a settings file without touching any other byte of it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ErrorNumber.h"

namespace converter {

// Gives the first Sigs key of the first [Files] section of the file at path the value count, reading section
// and key names as the profile-string reader does (any letter case, blanks around them); adds the key to the
// section, or the section with the key at the end of the file, where it is missing. The new contents go to a
// file beside it that then replaces it in one step, so the file is never left half-written. 0, or the error
// number of the step that failed.
platform::ErrorNumber SetSigs(const std::string& path, std::int32_t count);

}  // namespace converter
