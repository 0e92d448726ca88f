// The mail clients' part of the check, from the places in the environment to the one report.
#include "mailcheck/MailCheck.h"

#include <vector>

#include "engine/check/SettingsCheck.h"
#include "mailcheck/MailCheckTexts.h"
#include "platform/Environment.h"
#include "platform/PathParts.h"
#include "platform/RotatorLock.h"
#include "platform/System.h"

namespace mailcheck {

ClientPlaces CurrentClientPlaces() {
    ClientPlaces places;
    places.appData = platform::EnvironmentValue("APPDATA");
    places.home = platform::EnvironmentValue("HOME");
    if (places.home.empty()) {
        places.home = platform::EnvironmentValue("USERPROFILE");
    }
    // The base directory rules take XDG_CONFIG_HOME only as an absolute path.
    places.configHome = platform::EnvironmentValue("XDG_CONFIG_HOME");
    if (places.configHome.empty() || places.configHome[0] != '/') {
        places.configHome = platform::PathInFolder(places.home, ".config");
    }
    // Windows keeps Thunderbird's profiles in the roaming application data, other systems in the home folder.
    places.systemConfig = platform::PathSeparator() == '/' ? "/etc" : "";
    const bool windows = platform::PathSeparator() == '\\';
    places.thunderbirdRoot = windows ? platform::PathInFolder(places.appData, "Thunderbird")
                                     : platform::PathInFolder(places.home, ".thunderbird");
    // Thunderbird's local data: the local application data on Windows, XDG_CACHE_HOME (or ~/.cache) elsewhere.
    std::string cache = platform::EnvironmentValue("XDG_CACHE_HOME");
    cache = windows         ? platform::EnvironmentValue("LOCALAPPDATA")
            : cache.empty() ? platform::PathInFolder(places.home, ".cache")
                            : cache;
    places.thunderbirdLocalRoot =
        cache.empty() ? "" : platform::PathInFolder(cache, windows ? "Thunderbird" : "thunderbird");
    // The temporary folder as Windows' GetTempPath and Mozilla's own search on other systems find it.
    for (const char* name : windows ? std::vector<const char*>{"TMP", "TEMP", "USERPROFILE"}
                                    : std::vector<const char*>{"TMPDIR", "TMP", "TEMP"}) {
        if (places.tempFolder.empty()) {
            places.tempFolder = platform::EnvironmentValue(name);
        }
    }
    if (places.tempFolder.empty() && !windows) {
        places.tempFolder = "/tmp";
    }
    return places;
}

std::string UserSettingsPath(const ClientPlaces& places) {
    const bool windows = platform::PathSeparator() == '\\';
    const std::string base = windows ? places.appData : places.configHome;
    if (base.empty()) {
        return "";
    }
    return engine::SettingsPath(platform::PathInFolder(base, windows ? "Orvo95" : "orvo95"));
}

CheckedSettings SettingsToCheck(const std::string& folderSettingsPath, const ClientPlaces& places) {
    CheckedSettings checked{folderSettingsPath, "", ""};
    if (platform::FileExists(folderSettingsPath)) {
        return checked;
    }
    const std::string user = UserSettingsPath(places);
    if (!user.empty() && platform::FileExists(user)) {
        checked.path = user;
        checked.instead = folderSettingsPath + std::string(kReadInstead) + user;
    } else {
        checked.missing = std::string(kNoSettingsAnywhere) + (user.empty() ? std::string("-") : user);
    }
    return checked;
}

namespace {

// Without a settings file the defaults name files no program writes: nothing to point a client at.
CheckedTargets NoTargets(const std::string& settingsPath, const std::string& launcherFile) {
    return CheckedTargets({}, launcherFile, platform::FolderOf(settingsPath));
}

ClientsFound ClientsAgainst(const ClientPlaces& places, engine::TRotatorSettings settings, CheckedTargets targets) {
    std::vector<ClientFindings> clients;
    clients.push_back(ReadThunderbird(places, targets));
    if (platform::PathSeparator() == '/') {
        clients.push_back(ReadMutt(places, false, targets));
        clients.push_back(ReadMutt(places, true, targets));
        clients.push_back(ReadAerc(places.configHome, places.home, targets));
        clients.push_back(ReadEvolution(places.configHome, targets));
        clients.push_back(ReadClaws(places.home, targets));
    } else {
        clients.push_back(ReadOutlook(places.appData, targets));
    }
    return {std::move(settings), std::move(targets), std::move(clients)};
}

}  // namespace

ClientsReport MailClientsReport(const ClientsFound& found, const std::string& settingsPath) {
    ClientsReport report;
    report.text = BuildReport(found.clients, found.targets, found.settings,
                              platform::RotatorRuns(platform::FolderOf(settingsPath)), report.findings);
    return report;
}

ClientsFound FindClients(const ClientPlaces& places, const std::string& settingsPath, const std::string& launcherFile) {
    const bool settingsThere = platform::FileExists(settingsPath);
    engine::TRotatorSettings settings = engine::LoadRotatorSettings(settingsPath);
    CheckedTargets targets = settingsThere ? BuildTargets(settings.Settings, settingsPath, launcherFile)
                                           : NoTargets(settingsPath, launcherFile);
    return ClientsAgainst(places, std::move(settings), std::move(targets));
}

ClientsFound FindClients(const ClientPlaces& places, const std::string& settingsPath, const std::string& launcherFile,
                         const engine::SettingsRead& read, bool headerSeparator) {
    CheckedTargets targets = platform::FileExists(settingsPath)
                                 ? BuildTargets(read.targets, headerSeparator, settingsPath, launcherFile)
                                 : NoTargets(settingsPath, launcherFile);
    return ClientsAgainst(places, read.settings, std::move(targets));
}

ClientsReport MailClientsReport(const ClientPlaces& places, const std::string& settingsPath,
                                const std::string& launcherFile) {
    return MailClientsReport(FindClients(places, settingsPath, launcherFile), settingsPath);
}

ClientsReport MailClientsReport(const std::string& settingsPath) {
    return MailClientsReport(CurrentClientPlaces(), settingsPath, platform::ProgramFile());
}

std::string WholeReport(const CheckedSettings& checked, const std::string& settingsReport, bool settingsFindings,
                        const ClientsReport& clients) {
    std::string report = settingsReport;
    if (!settingsFindings && clients.findings > 0) {
        report = checked.path + std::string(kClientFindings) + std::to_string(clients.findings) +
                 std::string(kClientFindingsEnd);
    }
    // The first line stays the verdict on the whole report.
    if (!checked.instead.empty()) {
        const std::size_t end = report.find('\r');
        report.insert(end == std::string::npos ? report.size() : end, "\r" + checked.instead);
    }
    return report + "\r\r" + clients.text;
}

WholeCheck CheckEverything(const std::string& folderSettingsPath) {
    return CheckEverything(folderSettingsPath, platform::ProgramFile()).whole;
}

FoundCheck CheckEverything(const std::string& folderSettingsPath, const std::string& launcherFile) {
    const ClientPlaces places = CurrentClientPlaces();
    const CheckedSettings checked = SettingsToCheck(folderSettingsPath, places);
    if (!checked.missing.empty()) {
        const std::vector<engine::Finding> findings{{0, checked.missing}};
        ClientsFound found = FindClients(places, checked.path, launcherFile);
        const ClientsReport clients = MailClientsReport(found, checked.path);
        return {{WholeReport(checked, engine::CheckReport(checked.path, findings), true, clients), false},
                checked,
                std::move(found)};
    }
    // The settings file opened once for both parts: the settings check reads its lines for the clients' part too.
    engine::SettingsRead read;
    bool headerSeparator = false;
    const std::vector<engine::Finding> findings = engine::CheckSettingsFile(
        checked.path, read,
        [&headerSeparator](engine::LineReader& input) { headerSeparator = HeaderHoldsSeparator(input); });
    ClientsFound found = read.opened ? FindClients(places, checked.path, launcherFile, read, headerSeparator)
                                     : FindClients(places, checked.path, launcherFile);
    const ClientsReport clients = MailClientsReport(found, checked.path);
    WholeCheck whole{WholeReport(checked, engine::CheckReport(checked.path, findings), !findings.empty(), clients),
                     findings.empty() && clients.findings == 0};
    return {std::move(whole), checked, std::move(found)};
}

}  // namespace mailcheck
