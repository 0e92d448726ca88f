// Reading a file to its end in chunks.
#include "engine/model/ReadToEnd.h"

namespace engine {

std::optional<std::string> ReadToEnd(platform::File& file, std::size_t most) {
    std::string bytes;
    char buffer[64 * 1024];
    while (std::size_t got = file.Read(buffer, sizeof buffer)) {
        if (got > most - bytes.size()) {
            return std::nullopt;
        }
        bytes.append(buffer, got);
    }
    return bytes;
}

}  // namespace engine
