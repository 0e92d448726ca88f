// A small file read whole: the state file, the settings file for its check, a file of texts to import.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/File.h"

namespace engine {

// The bytes from the file's position to its end; nothing when there are more than most.
std::optional<std::string> ReadToEnd(platform::File& file, std::size_t most = SIZE_MAX);

}  // namespace engine
