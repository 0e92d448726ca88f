// The launcher: a fresh signature, then the mail client; no window of its own.
#include <string>

#include "engine/Messages.h"
#include "engine/Settings.h"
#include "engine/SignatureWriter.h"
#include "engine/Warning.h"
#include "platform/System.h"

int main() {
    const std::string startDirectory = engine::TakeStartDirectory();
    const std::string settingsPath = engine::SettingsPath(startDirectory);
    if (!platform::FileExists(settingsPath)) {
        engine::ShowWarning(std::string(engine::kSettingsNotFound));
        platform::EndProcess(0);
    }
    const engine::TSettings settings = engine::LoadSettings(settingsPath);
    engine::SignatureWriter writer(settings, settingsPath, engine::ProgramServices([] { platform::EndProcess(0); }));
    writer.WriteNewSignatures();
    platform::StartProgram(settings.MailClient, settings.CmdLine);
    platform::EndProcess(0);
}
