// The Windows programs asked about do not run here.
#include "platform/RunningPrograms.h"

namespace platform {

bool ProgramRunsNamed(const std::string&) { return false; }

}  // namespace platform
