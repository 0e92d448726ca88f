// A failure in the words of the system the program runs on, for messages that are no Windows message box.
#pragma once

#include <string>

#include "platform/ErrorNumber.h"

namespace platform {

// error as the system describes it: strerror's text on POSIX ("No such file or directory"), the system's message
// on Windows; without a final full stop or line end.
std::string ErrorText(ErrorNumber error);

}  // namespace platform
