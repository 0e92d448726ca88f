// Setting the Sigs key of a settings file without touching any other byte of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ErrorNumber.h"
#include "platform/File.h"

namespace converter {

// Gives the first Sigs key of the first [Files] section of file (open for reading and writing) the value count,
// reading section and key names as the profile-string reader does (any letter case, blanks around them); adds the
// key to the section, or the section with the key at the end of the file, where it is missing. Every other byte
// stays. The file is the new settings file before it replaces the old one, so a failure leaves nothing
// half-written in use. 0, or the error number of the step that failed.
platform::ErrorNumber SetSigs(platform::File& file, std::int32_t count);

// contents with the first key of that name in the first [Files] section given value, read and added as SetSigs
// does; every other byte kept.
std::string WithFilesKey(const std::string& contents, std::string_view key, std::string_view value);

}  // namespace converter
