// What the platform's line writer makes of lines: the tests give them with Windows' CR LF.
#pragma once

#include <string>
#include <string_view>

#include "platform/LineEnds.h"

namespace testing_support {

// windowsText with each CR LF replaced by the line end of the platform the test runs on.
inline std::string Written(std::string_view windowsText) {
    const std::string_view lineEnd = platform::TextLineRules().lineEnd;
    std::string text;
    for (std::size_t start = 0;;) {
        const std::size_t end = windowsText.find("\r\n", start);
        if (end == std::string_view::npos) {
            return text.append(windowsText.substr(start));
        }
        text.append(windowsText.substr(start, end - start)).append(lineEnd);
        start = end + 2;
    }
}

}  // namespace testing_support
