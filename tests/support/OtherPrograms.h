// What other programs do to our files while a program under test runs: hold a file without sharing it, get ended
// halfway through their work, or take a file away the moment it is opened.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace testing_support {

// Holds path open the way a program that shares nothing does: on Windows opened with no sharing at all, elsewhere
// under an exclusive lock, which the programs' own opens for writing respect. A missing file is made.
class HeldFile {
public:
    explicit HeldFile(const std::string& path);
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

// A file that is there when a program looks for it and gone when the program opens it: a named pipe that is
// removed as soon as a reader opens it, who then reads nothing.
class VanishingFile {
public:
    explicit VanishingFile(const std::string& path);
    VanishingFile(const VanishingFile&) = delete;
    VanishingFile& operator=(const VanishingFile&) = delete;
    ~VanishingFile();

    // Why this platform cannot make one; empty where it can.
    const std::string& Unsupported() const { return unsupported_; }
    // Waits until a program opens the file, then takes the file away; false when nobody opened it in time.
    bool VanishWhenOpened(std::chrono::seconds patience);

private:
    std::string path_;
    std::string unsupported_;
};

}  // namespace testing_support
