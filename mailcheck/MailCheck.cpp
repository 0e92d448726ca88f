// The mail clients' part of the check, from the places in the environment to the one report.
#include "mailcheck/MailCheck.h"

#include <vector>

#include "platform/Environment.h"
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
    places.configHome = platform::EnvironmentValue("XDG_CONFIG_HOME");
    if (places.configHome.empty()) {
        places.configHome = engine::PathInFolder(places.home, ".config");
    }
    // Windows keeps Thunderbird's profiles in the roaming application data, other systems in the home folder.
    places.systemConfig = platform::PathSeparator() == '/' ? "/etc" : "";
    places.thunderbirdRoot = platform::PathSeparator() == '\\' ? engine::PathInFolder(places.appData, "Thunderbird")
                                                               : engine::PathInFolder(places.home, ".thunderbird");
    return places;
}

std::string MailClientsReport(const ClientPlaces& places, const std::string& settingsPath,
                              const std::string& launcherFile) {
    const engine::TRotatorSettings settings = engine::LoadRotatorSettings(settingsPath);
    const Targets targets = BuildTargets(settings.Settings, settingsPath, launcherFile);
    std::vector<ClientFindings> clients;
    clients.push_back(ReadThunderbird(places.thunderbirdRoot, targets));
    if (platform::PathSeparator() == '/') {
        clients.push_back(ReadMutt(places, false, targets));
        clients.push_back(ReadMutt(places, true, targets));
        clients.push_back(ReadAerc(places.configHome, places.home, targets));
        clients.push_back(ReadEvolution(places.configHome, targets));
        clients.push_back(ReadClaws(places.home, targets));
    } else {
        clients.push_back(ReadOutlook(places.appData, targets));
    }
    return BuildReport(clients, targets, settings, platform::RotatorRuns(FolderOf(settingsPath)));
}

std::string MailClientsReport(const std::string& settingsPath) {
    return MailClientsReport(CurrentClientPlaces(), settingsPath, platform::ProgramFile());
}

}  // namespace mailcheck
