// A client's file read whole, and replaced whole as a signature is: written aside, then moved into its place.
#pragma once

#include <optional>
#include <string>

#include "platform/ErrorNumber.h"

namespace mailsetup {

// More than any client's settings file holds: a larger one is left alone.
constexpr std::size_t kMostFileBytes = 16u << 20;

// The file's bytes; nothing, with error 0, where the file is not there; nothing with the error where it cannot be
// read or is larger than kMostFileBytes.
std::optional<std::string> ReadWholeFile(const std::string& path, platform::ErrorNumber& error);

// Replaces the file at path (or makes it) with contents, whole or not at all; 0 or the error of the failed step.
platform::ErrorNumber ReplaceWholeFile(const std::string& path, const std::string& contents);

// Makes copy, a new file, hold contents with the owner and permissions of original before the contents are in it:
// a client's file may hold passwords that only its owner may read.
platform::ErrorNumber WriteCopyOf(const std::string& original, const std::string& copy, const std::string& contents);

}  // namespace mailsetup
