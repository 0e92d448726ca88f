// One reader per mail client: each reads that client's settings under the folders it is given, never writes them,
// and says per identity or account where its signature comes from and what to change.
#pragma once

#include <string>

#include "mailcheck/CheckedTargets.h"
#include "mailcheck/ClientReport.h"

namespace mailcheck {

// Where the clients keep their settings for the current user.
struct ClientPlaces {
    std::string home;             // the user's home folder
    std::string configHome;       // XDG_CONFIG_HOME, or home/.config
    std::string thunderbirdRoot;  // ~/.thunderbird, or %APPDATA%\Thunderbird
    // Where Thunderbird keeps a relative profile's local data: ~/.cache/thunderbird, or %LOCALAPPDATA%\Thunderbird
    std::string thunderbirdLocalRoot;
    std::string tempFolder;    // the system's folder for temporary files, as Thunderbird takes it
    std::string appData;       // %APPDATA% on Windows
    std::string systemConfig;  // the system's configuration folder, /etc; empty on Windows
};

// profiles.ini under thunderbirdRoot, then each profile's prefs.js and user.js; the other places for the folders a
// relative file starts from.
ClientFindings ReadThunderbird(const ClientPlaces& places, const CheckedTargets& targets);
// The system's file (Muttrc, or neomuttrc) and the first of the user's configuration files mutt (or neomutt)
// reads, with what they source; nothing found where the user has none.
ClientFindings ReadMutt(const ClientPlaces& places, bool neomutt, const CheckedTargets& targets);
// The system's file where it is there, then the rc file given, as mutt -F reads them.
ClientFindings ReadMuttFile(const std::string& client, const std::string& systemFile, const std::string& rcFile,
                            const std::string& home, const CheckedTargets& targets);
// accounts.conf in configHome/aerc.
// A value of aerc's key file as aerc reads it, and how to write value so that aerc reads it back whole (empty
// where no quoting aerc knows can hold it).
std::string AercValue(const std::string& written);
std::string AercWritten(const std::string& value);
ClientFindings ReadAerc(const std::string& configHome, const std::string& home, const CheckedTargets& targets);
// The sources and signatures in configHome/evolution.
ClientFindings ReadEvolution(const std::string& configHome, const CheckedTargets& targets);
// accountrc in home/.claws-mail.
ClientFindings ReadClaws(const std::string& home, const CheckedTargets& targets);

// Outlook's accounts in the current user's registry, its Signatures folder under appData.
ClientFindings ReadOutlook(const std::string& appData, const CheckedTargets& targets);

// "~/" at the start of path as the clients expand it.
std::string ExpandHome(const std::string& path, const std::string& home);

}  // namespace mailcheck
