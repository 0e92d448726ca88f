// The mail clients' part of the launcher's check: which signature each identity of each client on this machine
// takes, held against this folder's targets.
#pragma once

#include <string>

#include "engine/Settings.h"
#include "mailcheck/Readers.h"

namespace mailcheck {

// The places of the current user's clients, from the environment.
ClientPlaces CurrentClientPlaces();

// The report for the clients under places (Thunderbird, then on Windows Outlook, elsewhere mutt, neomutt, aerc,
// Evolution and Claws Mail, in that order), held against the targets of the settings file at settingsPath for the
// launcher at launcherFile.
std::string MailClientsReport(const ClientPlaces& places, const std::string& settingsPath,
                              const std::string& launcherFile);

// The same for the current user and this launcher; what the launcher's check shows after its own report.
std::string MailClientsReport(const std::string& settingsPath);

}  // namespace mailcheck
