// The one place where the rotator's program-wide values live.
#include "rotator/ProgramValues.h"

namespace rotator {

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
engine::TSettings Settings;
std::string StartDirectory;

}  // namespace rotator
