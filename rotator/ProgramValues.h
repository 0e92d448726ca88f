// The rotator's program-wide values: its two windows, the settings record and the start directory.
#pragma once

#include <string>

#include "engine/Settings.h"

namespace rotator {

class TForm1;
class TForm2;

extern TForm1* Form1;
// The viewer of the View Sigs command under way; not used outside that command.
extern TForm2* Form2;
// Filled once by FormCreate and only read after that.
extern engine::TSettings Settings;
extern std::string StartDirectory;

}  // namespace rotator
