// Splits a parameter text into arguments the way a Windows program's start-up code does, with no shell involved.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Blanks separate arguments; double quotes group blanks into one argument and are removed;
// a backslash before a double quote makes it literal.
std::vector<std::string> SplitCommandLine(const std::string& parameters);

}  // namespace platform
