// Turns errno values into the Windows error numbers that the programs' messages speak of.
#pragma once

#include <string>

#include "platform/ErrorNumber.h"

namespace platform {

// ENOENT means a missing file (2) when the folder of path exists and a missing folder (3) when it does not.
ErrorNumber ErrnoToErrorNumber(int error, const std::string& path);

}  // namespace platform
