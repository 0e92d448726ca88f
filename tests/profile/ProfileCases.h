// Settings files made up of the [Files] syntax's hard spots, the same on every platform for the same seed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace profile_cases {

// The keys looked up in every file: the ones the programs read.
constexpr std::array<const char*, 8> kKeys{"MailClient", "CmdLine", "SigFile", "Sig2File",
                                           "Time",       "Auto",    "Sigs",    "Rev"};
constexpr const char* kSection = "Files";
constexpr const char* kDefault = "(default)";

// count files, each a few lines of sections, keys, comments and blanks with random line ends.
std::vector<std::string> Generate(std::uint32_t seed, std::size_t count);

// A value on one line of text: bytes below 32, "\" and bytes from 127 up as \xHH.
std::string Escape(const std::string& bytes);

// Text for a failure message: a run of more than 8 equal characters as "c{count}".
std::string Shorten(const std::string& text);

}  // namespace profile_cases
