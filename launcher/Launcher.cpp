// The launcher: a fresh signature, then the mail client; no window of its own. Natively its command line can ask
// for the signature on standard output instead, or for the settings of another folder.
#include <optional>
#include <string>

#include "engine/Messages.h"
#include "engine/Settings.h"
#include "engine/SignatureWriter.h"
#include "engine/Warning.h"
#include "launcher/LauncherOptions.h"
#include "launcher/LauncherTexts.h"
#include "platform/Console.h"
#include "platform/System.h"

namespace {

constexpr int kFailed = 1;
constexpr int kWrongCommandLine = 2;

// Writes one signature to standard output and nothing else; a failure is reported on standard error.
[[noreturn]] void PrintSignature(const engine::TSettings& settings, const std::string& settingsPath) {
    engine::SignatureWriter writer(settings, settingsPath,
                                   engine::ProgramServices([] { platform::EndProcess(kFailed); }));
    platform::ErrorNumber error = platform::kNoError;
    engine::LineWriter output(platform::StandardOutput(error));
    if (error != platform::kNoError) {
        engine::ShowWarning(engine::IoErrorMessage(error));
        platform::EndProcess(kFailed);
    }
    writer.WriteSignatureTo(output, platform::CreateScratchFile);
    platform::EndProcess(0);
}

// Help and version go to standard output, as the GNU conventions have them.
[[noreturn]] void Tell(const std::string& text) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File output = platform::StandardOutput(error);
    const bool written = error == platform::kNoError && output.Write(text.data(), text.size()) == platform::kNoError;
    platform::EndProcess(written ? 0 : kFailed);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<launcher::LauncherOptions> options =
        launcher::ParseLauncherOptions(platform::ProgramArguments(argc, argv));
    if (!options) {
        platform::EndProcess(kWrongCommandLine);
    }
    if (options->help) {
        Tell(std::string(launcher::kUsage) + std::string(launcher::kHelp));
    }
    if (options->version) {
        Tell(std::string(launcher::kVersionStart) + ORVO_VERSION + "\n");
    }
    if (!options->directory.empty()) {
        if (platform::ErrorNumber error = platform::ChangeDirectory(options->directory); error != platform::kNoError) {
            platform::WriteStandardError(std::string(launcher::kNoFolderStart) + "'" + options->directory +
                                         "': Windows error " + std::to_string(error) + "\n");
            platform::EndProcess(kWrongCommandLine);
        }
    }

    const std::string startDirectory = engine::TakeStartDirectory();
    const std::string settingsPath = engine::SettingsPath(startDirectory);
    if (!platform::FileExists(settingsPath)) {
        engine::ShowWarning(std::string(engine::kSettingsNotFound));
        platform::EndProcess(options->print ? kFailed : 0);
    }
    const engine::TSettings settings = engine::LoadSettings(settingsPath);
    if (options->print) {
        PrintSignature(settings, settingsPath);
    }
    engine::SignatureWriter writer(settings, settingsPath, engine::ProgramServices([] { platform::EndProcess(0); }));
    writer.WriteNewSignatures();
    platform::StartProgram(settings.MailClient, settings.CmdLine);
    platform::EndProcess(0);
}
