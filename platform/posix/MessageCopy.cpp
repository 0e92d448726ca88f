// Message boxes on standard error.
#include "platform/posix/MessageCopy.h"

#include <cstdio>

namespace platform {

void CopyMessageToStandardError(const std::string& text, const std::string& caption, BoxKind kind) {
    std::string shown = caption + (kind == BoxKind::kWarning ? " [warning]\n" : " [error]\n");
    for (char c : text) {
        shown.push_back(c == '\r' ? '\n' : c);
    }
    shown += "\n\n";
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fflush(stderr);
}

}  // namespace platform
