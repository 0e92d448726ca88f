// The launcher: a fresh signature, then the mail client; no window of its own. Natively its command line can ask
// for the signature on standard output instead, or for the settings of another folder.
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/GnuOptions.h"
#include "commands/MailClient.h"
#include "engine/check/SettingsCheck.h"
#include "engine/model/Messages.h"
#include "engine/model/Settings.h"
#include "engine/writing/SignatureWriter.h"
#include "engine/writing/TargetSettings.h"
#include "engine/writing/Warning.h"
#include "launcher/LauncherOptions.h"
#include "launcher/LauncherTexts.h"
#include "mailcheck/MailCheck.h"
#include "mailsetup/SetupFlow.h"
#include "platform/Console.h"
#include "platform/Environment.h"
#include "platform/ErrorText.h"
#include "platform/System.h"

namespace {

// 0 only after a complete write and a started mail client (or a printed signature, a written report), so that
// whoever started the launcher can tell; 1 after every message.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitWrongCommandLine = 2;

[[noreturn]] void Fail(const std::string& message) {
    engine::ShowWarning(message);
    platform::EndProcess(kExitFailed);
}

// Settings that could not be read whole are no settings: their defaults would write a file the user never named.
void FailUnlessRead(platform::ErrorNumber readError) {
    if (readError != platform::kNoError) {
        Fail(readError == platform::kFileNotFound ? std::string(engine::kSettingsNotFound)
                                                  : engine::IoErrorMessage(readError));
    }
}

// Writes one signature to standard output and nothing else; a failure is reported on standard error. Without
// --target and --html, the primary target's text as it has always been printed: a charset key, which chooses the
// form of a file for another program, leaves it alone, so that a signature command that works keeps working.
[[noreturn]] void PrintSignature(const engine::TSettings& settings, const std::string& settingsPath,
                                 const launcher::LauncherOptions& options, const std::string& programName) {
    engine::SignatureWriter writer(settings, settingsPath,
                                   engine::ProgramServices([] { platform::EndProcess(kExitFailed); }));
    platform::ErrorNumber error = platform::kNoError;
    platform::File output = platform::StandardOutput(error);
    if (error != platform::kNoError) {
        Fail(engine::IoErrorMessage(error));
    }
    if (options.target == 0 && !options.html) {
        engine::LineWriter lines(std::move(output));
        writer.WriteSignatureTo(lines, platform::CreateScratchFile);
        platform::EndProcess(kExitDone);
    }
    FailUnlessRead(writer.Targets().readError);
    const int number = options.target == 0 ? 1 : options.target;
    const std::optional<engine::Target> target = engine::TargetNumbered(writer.Targets(), number);
    if (!target) {
        platform::WriteStandardError(programName + std::string(launcher::kNoTarget) + std::to_string(number) + " (" +
                                     engine::TargetKey(number) + ")\n");
        platform::EndProcess(kExitFailed);
    }
    writer.PrintTarget(*target, options.html, output);
    platform::EndProcess(output.Close() == platform::kNoError ? kExitDone : kExitFailed);
}

// The check's findings: a box on Windows, standard output natively; exit status 1 when there are any, in the
// settings file or among the mail clients' settings, and when the report was lost. Without a settings file here
// the user's own is checked.
[[noreturn]] void Check(const std::string& settingsPath, const std::string& programName) {
    const mailcheck::WholeCheck check = mailcheck::CheckEverything(settingsPath);
    const platform::ErrorNumber error = platform::ShowReport(check.report, engine::WarningCaption());
    if (error != platform::kNoError) {
        platform::WriteStandardError(programName + std::string(launcher::kReportLost) + platform::ErrorText(error) +
                                     "\n");
    }
    platform::EndProcess(check.clean && error == platform::kNoError ? kExitDone : kExitFailed);
}

// Text for whoever runs the launcher in a terminal, on standard output.
void Say(const std::string& text) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File output = platform::StandardOutput(error);
    if (error == platform::kNoError) {
        output.Write(text.data(), text.size());
    }
}

// The mail clients set up as the check proposes, asking on the terminal where there is one; or that undone. On a
// terminal line by line; otherwise (a desktop entry, a Windows shortcut) all of it in one report at the end, shown
// as the check shows its own.
[[noreturn]] void SetUpMailClients(const std::string& settingsPath, const launcher::LauncherOptions& options,
                                   const std::string& startDirectory) {
    const bool terminal = platform::StandardInputIsTerminal();
    std::string told;
    const auto sayLine = [terminal, &told](const std::string& line) {
        terminal ? Say(line + "\n") : void(told += line + "\r");
    };
    const auto showCheck = [terminal, &told](const std::string& report) {
        if (terminal) {
            platform::ShowReport(report, engine::WarningCaption());
        } else {
            told += report;
        }
    };
    mailsetup::SetupConsole console{sayLine, nullptr, showCheck};
    if (terminal) {
        console.ask = [](const std::string& question) {
            Say(question);
            const std::string answer = platform::ReadStandardInputLine();
            return answer == "y" || answer == "Y" || answer == "yes";
        };
    }
    // Windows' launcher takes no folder on its command line: it is run in the folder, a Command Prompt's line.
    const std::string command = platform::PathSeparator() == '/'
                                    ? platform::ProgramFile() + " --setup -C '" + startDirectory + "'"
                                    : "cd /d \"" + startDirectory + "\" && \"" + platform::ProgramFile() + "\" --setup";
    const int status = options.undoSetup ? mailsetup::RunUndoSetup(settingsPath, sayLine)
                                         : mailsetup::RunSetup(settingsPath, options.yes, command, console);
    if (!told.empty()) {
        platform::ShowReport(told, engine::WarningCaption());
    }
    platform::EndProcess(status);
}

// Help and version go to standard output, as the GNU conventions have them.
[[noreturn]] void Tell(const std::string& programName, const std::string& text) {
    platform::EndProcess(gnu_options::WriteAnswer(programName, text) ? kExitDone : kExitFailed);
}

void Launch(const launcher::LauncherOptions& options, const std::string& programName) {
    if (options.help) {
        Tell(programName, launcher::UsageLine(programName) + std::string(launcher::kHelp));
    }
    if (options.version) {
        Tell(programName, programName + std::string(launcher::kVersionMiddle) + ORVO_VERSION + "\n");
    }
    if (!options.directory.empty()) {
        if (platform::ErrorNumber error = platform::ChangeDirectory(options.directory); error != platform::kNoError) {
            platform::WriteStandardError(programName + std::string(launcher::kNoFolder) + "'" + options.directory +
                                         "': " + platform::ErrorText(error) + "\n");
            platform::EndProcess(kExitWrongCommandLine);
        }
    }

    const std::string startDirectory = engine::TakeStartDirectory();
    const std::string settingsPath = engine::SettingsPath(startDirectory);
    if (startDirectory.empty() || engine::IsTooLong(settingsPath)) {
        Fail(std::string(engine::kStartDirectoryUnreadable));
    }
    if (options.check) {
        Check(settingsPath, programName);
    }
    if (options.setup || options.undoSetup) {
        SetUpMailClients(settingsPath, options, startDirectory);
    }
    if (!platform::FileExists(settingsPath)) {
        Fail(std::string(engine::kSettingsNotFound));
    }
    platform::ErrorNumber readError = platform::kNoError;
    const engine::TSettings settings = engine::LoadSettings(settingsPath, readError);
    FailUnlessRead(readError);
    if (options.print) {
        PrintSignature(settings, settingsPath, options, programName);
    }
    // A target that keeps its previous signature is named in a warning while the others are written and the mail
    // client is started, as after any other target's; the exit status still tells that not all was written.
    bool warned = false;
    engine::WriterServices services = engine::ProgramServices([] { platform::EndProcess(kExitFailed); });
    services.showWarning = [&warned](const std::string& message) {
        warned = true;
        engine::ShowWarning(message);
    };
    engine::SignatureWriter writer(settings, settingsPath, std::move(services));
    writer.WriteNewSignatures();
    if (!commands::StartMailClient(settings.MailClient, settings.CmdLine, engine::ShowWarning) || warned) {
        platform::EndProcess(kExitFailed);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string programName = launcher::ProgramName(argc, argv);
    const std::optional<launcher::LauncherOptions> options = launcher::ParseLauncherOptions(
        platform::ProgramArguments(argc, argv, launcher::kWindowsCommandLines), programName);
    if (!options) {
        platform::EndProcess(kExitWrongCommandLine);
    }
    try {
        Launch(*options, programName);
    } catch (const std::bad_alloc&) {
        Fail(engine::IoErrorMessage(platform::kNotEnoughMemory));
    }
    platform::EndProcess(kExitDone);
}
