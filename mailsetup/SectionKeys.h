// Keys of one section of a client's key file (aerc's accounts.conf, Claws Mail's accountrc), set in place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mailsetup {

// contents with each key of section given its value: the value of the key's line replaced where the section has
// it (the blank after "=" kept as the line has it), else a line added after the section's last key, spelt as the
// section's other keys are ("key = value" or "key=value"). Every other byte stays. Nothing where the setup cannot
// be sure which line the client reads: the section there but once, a key twice in it.
// A key's name ends at the first of delimiters in its line, as the client's reader has it.
std::optional<std::string> WithSectionKeys(std::string_view contents, const std::string& section,
                                           const std::vector<std::pair<std::string, std::string>>& values,
                                           std::string_view delimiters = "=");

}  // namespace mailsetup
