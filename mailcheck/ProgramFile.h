// A program a mail client's settings name, looked at as a file and never run: whether it is this launcher, and
// what its own bytes say of it.
#pragma once

#include <cstdint>
#include <string>

namespace mailcheck {

// More than any program the check compares or searches is long; a longer one is taken for another.
constexpr std::uint64_t kMostProgramBytes = 64ull << 20;

// True when a and b are the same file, or two files of the same bytes: a copy of a program is that program,
// wherever it lies.
bool SameProgram(const std::string& a, const std::string& b);

// True when the file at path is an Orvo95 launcher of any build: it carries the help line of -C, which every
// launcher with --print has had. Read within the bound, never run.
bool IsOrvoLauncher(const std::string& path);

// The program that the file at path runs: itself, or where it is a trivial wrapper script (a "#!" line, comments,
// variables set or exported, and one "exec PROGRAM ..." line naming another file), what that runs, followed a few
// scripts deep; empty where a script does more, or the chain goes on further. Read within a bound, never run.
std::string WrappedProgram(const std::string& path);

// The version of the mutt program at path as `mutt -v` gives it, from the one name of a versioned settings
// file that mutt builds into itself ("muttrc-2.2.12"); empty where path holds none.
std::string MuttVersionOf(const std::string& path);

}  // namespace mailcheck
