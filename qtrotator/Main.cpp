// The Linux tray program's entry: the command line and the settings folder first, with no window system, then
// the application and its names, one rotator per folder.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmapCache>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "commands/RotatorCommands.h"
#include "engine/writing/SignatureWriter.h"
#include "qtrotator/Autostart.h"
#include "qtrotator/DisplayCheck.h"
#include "qtrotator/LinuxTexts.h"
#include "qtrotator/RotatorOptions.h"
#include "qtrotator/SingleInstance.h"
#include "qtrotator/TerminationSignal.h"
#include "qtrotator/Text.h"
#include "qtrotator/TrayRotator.h"
#include "qtrotator/UserSettings.h"
#include "rotator/RotatorTexts.h"

namespace {

using qtrotator::Text;

constexpr int kWrongCommandLine = 2;
constexpr int kFailed = 1;

// Moves into folder, or says why not in the system's own words and ends.
void EnterFolder(const qtrotator::RotatorOptions& options, const QString& folder, int exitCode) {
    if (::chdir(QFile::encodeName(folder).constData()) != 0) {
        const int error = errno;
        Tell(options, Text(qtrotator::kNoFolder) + QLatin1Char('\'') + folder + QStringLiteral("': ") +
                          QString::fromLocal8Bit(std::strerror(error)));
        std::exit(exitCode);
    }
}

// The user's own settings folder, made on the first start; the example settings come later, from its one rotator.
void EnterUserSettingsFolder(const qtrotator::RotatorOptions& options) {
    const qtrotator::UserSettingsFolder folder = qtrotator::MakeUserSettingsFolder();
    if (!folder.failure.isEmpty()) {
        Tell(options, folder.failure);
        std::exit(kFailed);
    }
    EnterFolder(options, folder.path, kFailed);
}

// The first start of the user's folder: its Orvo.ini made from the example, and true when that happened just now.
bool AddUserSettings(const qtrotator::RotatorOptions& options) {
    qtrotator::UserSettingsFolder folder;
    folder.path = QDir::currentPath();
    qtrotator::AddExampleSettings(folder, QFileInfo(options.programPath).absolutePath());
    if (!folder.failure.isEmpty()) {
        Tell(options, folder.failure);
        std::exit(kFailed);
    }
    return folder.madeFromExample;
}

// A signature file from the first minute, whatever Auto says, so that a mail client has a file to be pointed at.
void WriteFirstSignature() {
    const commands::StartSettings start = commands::LoadStartSettings();
    engine::SignatureWriter writer(start.settings, start.settingsPath, engine::ProgramServices([] {}));
    writer.WriteNewSignatures();
}

}  // namespace

int main(int argc, char** argv) {
    const qtrotator::RotatorOptions options = qtrotator::ParseRotatorOptions(argc, argv);
    // -C's folder, or else the working folder; a folder that cannot be used is a wrong command line.
    if (!options.directory.isEmpty()) {
        EnterFolder(options, options.directory, kWrongCommandLine);
    }
    // An autostart entry for the user's folder leaves making it to the first start.
    if (options.autostart) {
        const QString folder = options.userSettings ? QString() : QDir::currentPath();
        const QString folderArguments = options.userSettings
                                            ? QStringLiteral("--user-settings")
                                            : QStringLiteral("-C ") + qtrotator::DesktopExecArgument(folder);
        const QString entry = qtrotator::WriteAutostartEntry(options.programPath, folder, folderArguments);
        Tell(options, entry.isEmpty() ? Text(qtrotator::kAutostartFailed) : Text(qtrotator::kAutostartWritten) + entry);
        return entry.isEmpty() ? kFailed : 0;
    }
    // Nothing is made for a rotator that could not run.
    qtrotator::DisplayProbe display = qtrotator::DisplayAnswers();
    if (!display.answers) {
        Tell(options, Text(qtrotator::kNoDisplay));
        return kFailed;
    }
    if (options.userSettings) {
        EnterUserSettingsFolder(options);
    }

    QApplication application(argc, argv);
    display.connection.Close();
    QApplication::setApplicationName(Text(qtrotator::kApplicationName));
    // No display name: Qt would add it to every window's title, the warning boxes' included.
    QApplication::setApplicationVersion(QStringLiteral(ORVO_VERSION));
    QApplication::setDesktopFileName(Text(qtrotator::kDesktopName));
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
    // The about window and the viewer come and go; only Exit, Run Editor or a failure end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's pixmap cache wakes the program 30 s after each use to trim itself; a tray program draws too little to
    // gain from it, and sleeps between rotations without it.
    QPixmapCache::setCacheLimit(0);

    qtrotator::SingleInstance instance(QDir::currentPath());
    if (!instance.isFirst()) {
        if (!instance.askFirstToShow()) {
            Tell(options, Text(qtrotator::kAlreadyRunning) + QDir::currentPath());
        }
        return 0;
    }
    // Only the folder's one rotator makes the first settings: two first starts at once are a first and a second.
    if (options.userSettings && AddUserSettings(options)) {
        WriteFirstSignature();
    }
    qtrotator::TerminationSignal termination(nullptr);
    QObject::connect(&termination, &qtrotator::TerminationSignal::received, &application, &QApplication::quit);
    qtrotator::TrayRotator rotator{std::chrono::seconds(options.trayWaitSeconds)};
    QObject::connect(&instance, &qtrotator::SingleInstance::showRequested, &rotator,
                     &qtrotator::TrayRotator::showYourself);
    return application.exec();
}
