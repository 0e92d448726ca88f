// The separator of POSIX paths.
#include "platform/PathParts.h"

namespace platform {

char PathSeparator() { return '/'; }

}  // namespace platform
