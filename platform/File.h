// A file opened by the line-file rules: read an existing file, or create one that replaces its namesake. Only
// regular files open: a folder, a device or a named pipe is refused at once with access denied (5).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ErrorNumber.h"

namespace platform {

// Owns one open file of the operating system; closed on every way out.
class File {
public:
    File() = default;
    // Takes ownership of a handle of the operating system.
    explicit File(std::intptr_t handle) : handle_(handle) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    // An existing file, read access, sharing write access only (another program may hold it open for writing).
    static File OpenForReading(const std::string& path, ErrorNumber& error);
    // An existing file, read access, sharing everything (reading, writing, and on Windows its replacement), as
    // Windows' own profile functions and the C library open a file for reading: programs that read the same file at
    // the same moment do not keep each other out, and a writer may still replace it.
    static File OpenForSharedReading(const std::string& path, ErrorNumber& error);
    // A new file that replaces one of that name, write access, sharing read access only.
    static File CreateForWriting(const std::string& path, ErrorNumber& error);
    // The same, with read access too, so that what was written can be read back through this handle while no
    // other program can open the file for writing.
    static File CreateForWritingAndReading(const std::string& path, ErrorNumber& error);
    // An existing file, or a new empty one (created tells which), write access, sharing read access only, not
    // emptied: it fails as CreateForWriting would, without harming what the file holds.
    static File OpenForWritingInPlace(const std::string& path, ErrorNumber& error, bool& created);
    // A new file that is to be moved over another while it is still open: read and write access, sharing read
    // access (and on Windows the move), so that no other program writes it before it has taken the other's place.
    static File CreateReplacement(const std::string& path, ErrorNumber& error);

    bool IsOpen() const { return handle_ != kClosed; }

    // Reads up to size bytes; 0 at the end of the data, and after a read error, which ReadError then gives.
    std::size_t Read(char* buffer, std::size_t size);
    // The error number of the first read that failed, or 0.
    ErrorNumber ReadError() const { return readError_; }
    // Writes all of data or reports the error number of the failed write.
    ErrorNumber Write(const char* data, std::size_t size);
    // Moves back to the first byte, for a second walk over the same file.
    bool Rewind();
    // Moves to the byte offset bytes from the first, for a walk that need not start over.
    bool Seek(std::uint64_t offset);
    // Moves back to the first byte and drops every byte of the file.
    ErrorNumber Empty();
    ErrorNumber Close();
    // Readies this file, made by CreateReplacement and written, to be moved over target, which has been held open
    // for writing meanwhile: 0, or the error number of a write that the system reports only now, with the target
    // still as it was. Each platform lets go here of the one of the two it cannot keep open over the move.
    ErrorNumber ReadyToMoveOver(File& target);

private:
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t handle_ = kClosed;
    ErrorNumber readError_ = kNoError;
};

}  // namespace platform
