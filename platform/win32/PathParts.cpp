// The separator of Windows paths.
#include "platform/PathParts.h"

namespace platform {

char PathSeparator() { return '\\'; }

}  // namespace platform
