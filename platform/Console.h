// What a program run from a command line uses beyond files: its arguments, its standard streams, a scratch file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ErrorNumber.h"
#include "platform/File.h"

namespace platform {

// The arguments after the program's name; on Windows, whose programs read no other command line, only those of
// one of windowsCommandLines (the arguments parted by one blank), and none otherwise.
std::vector<std::string> ProgramArguments(int argc, char** argv,
                                          const std::vector<std::string_view>& windowsCommandLines);

// Makes path the working directory.
ErrorNumber ChangeDirectory(const std::string& path);

// Standard output as a file of its own: closing it leaves the stream to the rest of the program.
File StandardOutput(ErrorNumber& error);

// Standard input is a terminal someone can answer on (not a file, a pipe, or nothing at all).
bool StandardInputIsTerminal();

// One line from standard input, its line end dropped; empty at its end or after a failed read.
std::string ReadStandardInputLine();

// Writes text to standard error as it is.
void WriteStandardError(std::string_view text);

// A new empty file for reading and writing that no other program can open, gone when it is closed.
File CreateScratchFile(ErrorNumber& error);

}  // namespace platform
