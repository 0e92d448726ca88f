// The text of a message box as it goes to standard error, for the programs that show the box themselves too.
#pragma once

#include <string>

#include "platform/System.h"

namespace platform {

// The caption with the box's kind, then the text with its line breaks, and an empty line.
void CopyMessageToStandardError(const std::string& text, const std::string& caption, BoxKind kind);

}  // namespace platform
