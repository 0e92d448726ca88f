// One reader per mail client: each reads that client's settings under the folders it is given, never writes them,
// and says per identity or account where its signature comes from and what to change.
#pragma once

#include <string>

#include "mailcheck/ClientReport.h"
#include "mailcheck/Targets.h"

namespace mailcheck {

// Where the clients keep their settings for the current user.
struct ClientPlaces {
    std::string home;             // the user's home folder
    std::string configHome;       // XDG_CONFIG_HOME, or home/.config
    std::string thunderbirdRoot;  // ~/.thunderbird, or %APPDATA%\Thunderbird
    std::string appData;          // %APPDATA% on Windows
};

// profiles.ini under root, then each profile's prefs.js and user.js.
ClientFindings ReadThunderbird(const std::string& root, const Targets& targets);
// The first configuration file mutt (or, with neomutt, neomutt) reads, with what it sources.
ClientFindings ReadMutt(const ClientPlaces& places, bool neomutt, const Targets& targets);
// The rc file given, as mutt -F reads it.
ClientFindings ReadMuttFile(const std::string& client, const std::string& rcFile, const std::string& home,
                            const Targets& targets);
// accounts.conf in configHome/aerc.
ClientFindings ReadAerc(const std::string& configHome, const std::string& home, const Targets& targets);
// The sources and signatures in configHome/evolution.
ClientFindings ReadEvolution(const std::string& configHome, const Targets& targets);
// accountrc in home/.claws-mail.
ClientFindings ReadClaws(const std::string& home, const Targets& targets);

// Outlook's accounts in the current user's registry, its Signatures folder under appData.
ClientFindings ReadOutlook(const std::string& appData, const Targets& targets);

// "~/" at the start of path as the clients expand it.
std::string ExpandHome(const std::string& path, const std::string& home);

}  // namespace mailcheck
