// The launcher's command-line texts: its usage line, its help and its version line.
#pragma once

#include <string_view>
#include <vector>

namespace launcher {

// The name for the messages when the command line carries none; otherwise the name the launcher was started under,
// so that an installed orvo95-launcher names itself.
constexpr std::string_view kProgramName = "launcher";
// The command lines that the Windows launcher answers: its check, the setup of the mail clients and its undoing.
inline const std::vector<std::string_view> kWindowsCommandLines{"--check", "--setup", "--setup --yes", "--undo-setup"};
// "Usage: NAME ...", "NAME (Orvo95) 2.1" and "NAME: cannot use the folder ...".
constexpr std::string_view kUsageStart = "Usage: ";
constexpr std::string_view kUsageOptions =
    " [--print [--target N] [--html]] [--check] [--setup [--yes]] [--undo-setup] [-C DIR] [--help] [--version]\n";
constexpr std::string_view kHelp =
    "Writes a fresh signature from Orvo.ini into the signature files it names, then starts the mail client.\n"
    "\n"
    "Options:\n"
    "  -p, --print          write one fresh signature to standard output instead: no file is written and\n"
    "                       nothing is started (for a mail client's signature command)\n"
    "  -t, --target=N       with --print: a signature of target N (1 for SigFile, 2 for Sig2File, 3 to 9 for\n"
    "                       Sig3File to Sig9File): drawn from its entries, in its kind and charset\n"
    "  -H, --html           with --print: the signature as HTML, in UTF-8 (for Evolution's signature script)\n"
    "  -c, --check          read Orvo.ini and list what in it would surprise you, each with its line number;\n"
    "                       exit status 0 when nothing is found, 1 otherwise\n"
    "      --setup          make the changes the check proposes in the mail clients' settings, asking once per\n"
    "                       client (--yes: every change without asking), then check again; exit status 0 when\n"
    "                       every change was made and the check after finds nothing, 1 otherwise\n"
    "      --undo-setup     put every file the setup changed back as it was before; exit status 0\n"
    "                       when every one was put back, 1 otherwise\n"
    "  -C, --directory=DIR  use the Orvo.ini of DIR, as if started there\n"
    "  -h, --help           show this help and end\n"
    "  -V, --version        show the version and end\n"
    "\n"
    "Exit status: 0 when every signature file was written (and the mail client started), 1 after any message\n"
    "(a target that keeps its previous signature among them), 2 for a wrong command line. With --check, 0 when\n"
    "neither Orvo.ini nor the mail clients' part has a finding, 1 otherwise; with --setup or --undo-setup, 0 when\n"
    "every change was made (or put back) and the check after finds nothing, 1 otherwise.\n";
constexpr std::string_view kVersionMiddle = " (Orvo95) ";
constexpr std::string_view kNoFolder = ": cannot use the folder ";
constexpr std::string_view kNoTarget = ": Orvo.ini names no target ";
// "NAME: the report cannot be written: REASON", where --check's report was lost.
constexpr std::string_view kReportLost = ": the report cannot be written: ";

}  // namespace launcher
