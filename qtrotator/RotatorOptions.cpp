// Parsed in a core application of its own, which needs neither a display nor a session bus, so that --help,
// --version and --autostart work from a console or a log-on script with neither.
#include "qtrotator/RotatorOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

#include "qtrotator/LinuxTexts.h"
#include "qtrotator/Text.h"

namespace qtrotator {

namespace {

constexpr int kWrongCommandLine = 2;

void Write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

void Tell(const RotatorOptions& options, const QString& text) {
    Write(stderr, options.programName + QStringLiteral(": ") + text + QLatin1Char('\n'));
}

RotatorOptions ParseRotatorOptions(int argc, char** argv) {
    RotatorOptions options;
    options.programName = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")).fileName();
    if (options.programName.isEmpty()) {
        options.programName = Text(kApplicationName);
    }
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(options.programName);
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVO_VERSION));
    options.programPath = QCoreApplication::applicationFilePath();

    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, Text(kHelpOption));
    // -v is the short version option of earlier releases, kept for the scripts that use it; the launcher's and the
    // converter's is -V.
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("V"), QStringLiteral("version")},
                                     Text(kVersionOption));
    const QCommandLineOption directory({QStringLiteral("C"), QStringLiteral("directory")}, Text(kDirectoryOption),
                                       QStringLiteral("DIR"));
    const QCommandLineOption userSettings(QStringLiteral("user-settings"), Text(kUserSettingsOption));
    const QCommandLineOption trayWait(QStringLiteral("tray-wait"), Text(kTrayWaitOption), QStringLiteral("SECONDS"),
                                      QString::number(options.trayWaitSeconds));
    const QCommandLineOption autostart(QStringLiteral("autostart"), Text(kAutostartOption));
    parser.addOptions({help, version, directory, userSettings, trayWait, autostart});
    const bool parsed = parser.parse(QCoreApplication::arguments());
    // Qt's usage line names the program by the path it was started with; the help names it as its messages do.
    const QString helpText = QStringLiteral("Usage: ") + options.programName + QStringLiteral(" [options]\n") +
                             parser.helpText().section(QLatin1Char('\n'), 1) + Text(kExitStatusHelp);
    bool trayWaitIsNumber = false;
    options.trayWaitSeconds = parser.value(trayWait).toUInt(&trayWaitIsNumber);
    const bool bothFolders = parser.isSet(directory) && parser.isSet(userSettings);
    if (!parsed || !parser.positionalArguments().isEmpty() || !trayWaitIsNumber || bothFolders) {
        const QString complaint = parsed ? QStringLiteral("wrong command line") : parser.errorText();
        Tell(options, complaint + QLatin1Char('\n') + helpText.section(QLatin1Char('\n'), 0, 0));
        std::exit(kWrongCommandLine);
    }
    if (parser.isSet(help)) {
        Write(stdout, helpText);
        std::exit(0);
    }
    if (parser.isSet(version)) {
        Write(stdout, options.programName + Text(kVersionMiddle) + QStringLiteral(ORVO_VERSION) + QLatin1Char('\n'));
        std::exit(0);
    }
    options.directory = parser.value(directory);
    options.userSettings = parser.isSet(userSettings);
    options.autostart = parser.isSet(autostart);
    return options;
}

}  // namespace qtrotator
