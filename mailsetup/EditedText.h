// A client's file with one of the check's changes made in it.
#pragma once

#include <optional>
#include <string>

#include "mailcheck/ClientChange.h"

namespace mailsetup {

// contents with change made as its kind is made: Thunderbird's preferences and mutt's lines in the setup's block,
// a key file's keys in their section, the settings file's [Files] key as the converter sets Sigs, a whole file. Nothing
// where the setup is not sure of the file's syntax.
std::optional<std::string> Edited(const std::string& contents, const mailcheck::ClientChange& change);

}  // namespace mailsetup
