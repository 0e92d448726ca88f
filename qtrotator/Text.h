// The shared headers' fixed texts as Qt strings.
#pragma once

#include <QString>
#include <string_view>

namespace qtrotator {

// The fixed texts are ASCII, so Latin-1 gives each byte as it is.
inline QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace qtrotator
