// The Windows help engine, as programs call it for their help file.
#pragma once

#include <string>

#include "toolkit/Types.h"

namespace toolkit {

// Shows the contents page of helpFile, with owner as the help window's owner.
void ShowHelpContents(THandle owner, const std::string& helpFile);

}  // namespace toolkit
