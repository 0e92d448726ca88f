// A change the check proposes, as data: the one decision that the check prints as its change line and that setup
// applies, so that what setup does is what the check says.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mailcheck {

enum class ChangeKind {
    kNone,
    kPreferences,  // Thunderbird: user_pref lines in the profile's user.js, each key's value a JavaScript literal
    kRcLines,      // mutt, neomutt: whole lines in the file the user's settings start from (the keys only)
    kIniKeys,      // aerc, Claws Mail: keys of one section of the client's key file
    kSettingsKey,  // a [Files] key of this folder's settings file
    // Evolution: the script file (its contents the one value) chosen as the signature of the identity whose source
    // file is section; what the setup makes of it is the script, the signature's source and link, and the
    // identity's SignatureUid, each one of the kinds below.
    kEvolutionScript,
    kWholeFile,  // a file's whole contents (the one value), executable where executable is set
    kLink,       // a symbolic link to the one value, which the client follows
    // Outlook: values of an account's registry key (file: the key's path under HKEY_CURRENT_USER), each the name
    // of a signature, kept as the value is (text, or UTF-16 bytes in a binary value)
    kRegistryValues,
};

// The start of a kRegistryValues change's file: the key's path under it follows.
constexpr std::string_view kUserRegistryRoot = "HKEY_CURRENT_USER\\";

struct ClientChange {
    ChangeKind kind = ChangeKind::kNone;
    std::string file;     // the file to change
    std::string section;  // kIniKeys: the section's name
    // The keys and their exact new values in the order they are written; for kRcLines each line whole, then the
    // start it shares with any earlier line it takes the place of.
    std::vector<std::pair<std::string, std::string>> values;
    bool executable = false;       // kWholeFile: a script the client runs
    std::string delimiters = "=";  // kIniKeys: what ends a key's name, as the client's reader has it
};

}  // namespace mailcheck
