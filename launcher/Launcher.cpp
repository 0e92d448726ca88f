// The launcher: a fresh signature, then the mail client; no window of its own.
#include <new>
#include <string>

#include "engine/MailClient.h"
#include "engine/Messages.h"
#include "engine/Settings.h"
#include "engine/SignatureWriter.h"
#include "engine/Warning.h"
#include "platform/System.h"

namespace {

// 0 only after a complete write and a started mail client, so that whoever started the launcher can tell.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;

[[noreturn]] void Fail(const std::string& message) {
    engine::ShowWarning(message);
    platform::EndProcess(kExitFailed);
}

void Launch() {
    const std::string startDirectory = engine::TakeStartDirectory();
    const std::string settingsPath = engine::SettingsPath(startDirectory);
    if (startDirectory.empty() || engine::IsTooLong(settingsPath)) {
        Fail(std::string(engine::kStartDirectoryUnreadable));
    }
    if (!platform::FileExists(settingsPath)) {
        Fail(std::string(engine::kSettingsNotFound));
    }
    const engine::TSettings settings = engine::LoadSettings(settingsPath);
    engine::SignatureWriter writer(settings, settingsPath,
                                   engine::ProgramServices([] { platform::EndProcess(kExitFailed); }));
    writer.WriteNewSignatures();
    if (!engine::StartMailClient(settings.MailClient, settings.CmdLine, engine::ShowWarning)) {
        platform::EndProcess(kExitFailed);
    }
}

}  // namespace

int main() {
    try {
        Launch();
    } catch (const std::bad_alloc&) {
        Fail(engine::IoErrorMessage(platform::kNotEnoughMemory));
    }
    platform::EndProcess(kExitDone);
}
