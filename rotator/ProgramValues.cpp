// The one place where the rotator's program-wide values live.
#include "rotator/ProgramValues.h"

namespace rotator {

engine::TSettings Settings;
std::string StartDirectory;

}  // namespace rotator
