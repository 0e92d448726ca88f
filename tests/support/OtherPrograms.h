// What other programs do to our files while a program under test runs: hold a file without sharing it, or get
// ended halfway through their work.
#pragma once

#include <memory>
#include <string>

namespace testing_support {

// Holds path open the way a program that shares nothing does: on Windows opened with no sharing at all, elsewhere
// under an exclusive lock, which the programs' own opens for writing respect. A missing file is made. A reader
// holds it as the C library opens a file for reading: sharing reading and writing, not its deletion.
class HeldFile {
public:
    enum class Holder { kSharingNothing, kReader };
    explicit HeldFile(const std::string& path, Holder holder = Holder::kSharingNothing);
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile();

    bool IsHeld() const { return held_ != nullptr; }

private:
    struct Held;  // the open file, as the platform holds it
    std::unique_ptr<Held> held_;
};

// A program started in the background in workingDir; ended by force when the test says so, or at the latest when
// this goes out of scope.
class StartedProgram {
public:
    StartedProgram(const std::string& program, const std::string& workingDir);
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    ~StartedProgram();

    bool Running();
    // Ends the program at once, as a crash or a user's kill would, and waits until it is gone.
    void Kill();

private:
    struct Process;  // the running program, as the platform knows it
    std::unique_ptr<Process> process_;
};

}  // namespace testing_support
