// The engine's one way of telling the user that something failed.
#pragma once

#include <string>

#include "platform/ErrorNumber.h"

namespace engine {

// "Orvo95", the release number and the maker's notice.
std::string WarningCaption();

// A modal box with the warning icon, an OK button, no owner and the engine's caption.
void ShowWarning(const std::string& message);

// The generic I/O message for an error number with no text of its own.
std::string IoErrorMessage(platform::ErrorNumber error);

}  // namespace engine
