// The mail clients' part of the launcher's check: which signature each identity of each client on this machine
// takes, held against this folder's targets.
#pragma once

#include <string>
#include <vector>

#include "engine/check/SettingsCheck.h"
#include "engine/model/Settings.h"
#include "mailcheck/Readers.h"

namespace mailcheck {

// The places of the current user's clients, from the environment.
ClientPlaces CurrentClientPlaces();

// The user's own settings file, which the clients' pages set up: $XDG_CONFIG_HOME/orvo95 (~/.config/orvo95), on
// Windows %APPDATA%\Orvo95.
std::string UserSettingsPath(const ClientPlaces& places);

// The settings file the check reads: the folder's where it has one, else the user's own where that is there
// (instead then tells so); the folder's, missing, where neither is there.
struct CheckedSettings {
    std::string path;
    std::string instead;  // the line that says the user's own file is read instead; empty for the folder's
    std::string missing;  // the settings check's finding where neither file is there; empty where one is
};
CheckedSettings SettingsToCheck(const std::string& folderSettingsPath, const ClientPlaces& places);

// The mail clients' part of the report, and how many of its statements ask for something to be done.
struct ClientsReport {
    std::string text;
    std::size_t findings = 0;
    std::string separatorAddedBy;  // as SeparatorAddedBy gives it
};

// What the check reads: the targets of the settings file at settingsPath for the launcher at launcherFile, and the
// findings of the clients under places (Thunderbird, then on Windows Outlook, elsewhere mutt, neomutt, aerc,
// Evolution and Claws Mail, in that order).
struct ClientsFound {
    engine::TRotatorSettings settings;
    CheckedTargets targets;
    std::vector<ClientFindings> clients;
};
ClientsFound FindClients(const ClientPlaces& places, const std::string& settingsPath, const std::string& launcherFile);
// The same from what the settings check's one opening of that file read (read.opened): its settings and targets,
// and whether its header texts hold a "-- " line.
ClientsFound FindClients(const ClientPlaces& places, const std::string& settingsPath, const std::string& launcherFile,
                         const engine::SettingsRead& read, const SettingsText& text);

// The report of what FindClients found for the settings file at settingsPath.
ClientsReport MailClientsReport(const ClientsFound& found, const std::string& settingsPath);

// The report for the clients under places (Thunderbird, then on Windows Outlook, elsewhere mutt, neomutt, aerc,
// Evolution and Claws Mail, in that order), held against the targets of the settings file at settingsPath for the
// launcher at launcherFile; where that file is not there, no change is proposed.
ClientsReport MailClientsReport(const ClientPlaces& places, const std::string& settingsPath,
                                const std::string& launcherFile);

// The same for the current user and this launcher; what the launcher's check shows after its own report.
ClientsReport MailClientsReport(const std::string& settingsPath);

// The whole check: the settings check's report (settingsReport), its first line replaced by one that counts the
// mail clients' findings where only they found something, so that the first line and the exit status speak of the
// whole report; the line that names the user's own file, where that is read, second; then the clients' part.
std::string WholeReport(const CheckedSettings& checked, const std::string& settingsReport, bool settingsFindings,
                        const ClientsReport& clients);

// The whole check of the settings file at folderSettingsPath (the user's own where the folder has none) and of
// the mail clients, as the launcher's check shows it; clean when it found nothing.
struct WholeCheck {
    std::string report;
    bool clean = false;
};
WholeCheck CheckEverything(const std::string& folderSettingsPath);

// The same for the launcher at launcherFile (a rotator's, beside it), with the settings file read and what the
// clients' readers found, which the rotators' window lists beside the report.
struct FoundCheck {
    WholeCheck whole;
    CheckedSettings checked;
    ClientsFound found;
};
FoundCheck CheckEverything(const std::string& folderSettingsPath, const std::string& launcherFile);

}  // namespace mailcheck
