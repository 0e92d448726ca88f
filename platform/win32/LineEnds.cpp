// Line ends on Win32: the Windows rules.
#include "platform/LineEnds.h"

namespace platform {

LineRules TextLineRules() { return kWindowsLineRules; }

}  // namespace platform
