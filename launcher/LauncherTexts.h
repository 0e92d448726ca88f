// The launcher's command-line texts: its usage line, its help and its version line.
#pragma once

#include <string_view>

namespace launcher {

constexpr std::string_view kProgramName = "launcher";
// The one command line that the Windows launcher answers: its check of the settings file.
constexpr std::string_view kCheckArgument = "--check";
constexpr std::string_view kUsage = "Usage: launcher [--print] [--check] [-C DIR] [--help] [--version]\n";
constexpr std::string_view kTryHelp = "Try 'launcher --help' for more information.\n";
constexpr std::string_view kHelp =
    "Writes a fresh signature from Orvo.ini into the signature files it names, then starts the mail client.\n"
    "\n"
    "  -p, --print          write one fresh signature to standard output instead: no file is written and\n"
    "                       nothing is started (for a mail client's signature command)\n"
    "  -c, --check          read Orvo.ini and list what in it would surprise you, each with its line number;\n"
    "                       exit status 0 when nothing is found, 1 otherwise\n"
    "  -C, --directory=DIR  use the Orvo.ini of DIR, as if started there\n"
    "  -h, --help           show this help and end\n"
    "  -V, --version        show the version and end\n"
    "\n"
    "Exit status: 0 when the signature was written, 1 after a reported failure, 2 for a wrong command line.\n";
constexpr std::string_view kVersionStart = "launcher (Orvo95) ";
constexpr std::string_view kNoFolderStart = "launcher: cannot use the folder ";

}  // namespace launcher
