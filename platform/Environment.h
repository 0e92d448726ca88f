// What the process was started with beyond its command line: its environment and its own program file.
#pragma once

#include <string>

namespace platform {

// The value of the environment variable name; empty where it is not set.
std::string EnvironmentValue(const std::string& name);

// The full path of the running program's file; empty where the system does not tell.
std::string ProgramFile();

}  // namespace platform
