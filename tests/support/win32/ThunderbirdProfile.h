// A Thunderbird profile as Thunderbird for Windows lays it out in %APPDATA%: profiles.ini naming the profile's folder
// with a forward slash, its prefs.js holding an identity with a signature file of its own.
#pragma once

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace testing_support {

inline const std::string kThunderbirdPrefs = "Thunderbird\\Profiles\\ann.default\\prefs.js";
inline const std::string kThunderbirdUserJs = "Thunderbird\\Profiles\\ann.default\\user.js";

// The profile in dir, which the programs are given as their %APPDATA%.
inline void WriteThunderbirdProfile(const TempDir& dir) {
    std::filesystem::create_directories(dir.Path("Thunderbird\\Profiles\\ann.default"));
    dir.Write("Thunderbird\\profiles.ini",
              "[General]\r\nStartWithLastProfile=1\r\n\r\n[Profile0]\r\nName=default\r\nIsRelative=1\r\n"
              "Path=Profiles/ann.default\r\nDefault=1\r\n");
    dir.Write(kThunderbirdPrefs,
              "// Mozilla User Preferences\r\n\r\nuser_pref(\"mail.identity.id1.useremail\", "
              "\"ann@example.org\");\r\nuser_pref(\"mail.identity.id1.attach_signature\", true);\r\n"
              "user_pref(\"mail.identity.id1.sig_file\", \"C:\\\\old.txt\");\r\n");
}

}  // namespace testing_support
