// Line ends on POSIX: every usual line end read, line feeds written.
#include "platform/LineEnds.h"

namespace platform {

LineRules TextLineRules() { return kPosixLineRules; }

}  // namespace platform
