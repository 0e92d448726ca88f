// Parsed in a core application of its own, which needs neither a display nor a session bus, so that --help,
// --version and --autostart work from a console or a log-on script with neither.
#include "qtrotator/RotatorOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/GnuOptions.h"
#include "platform/Console.h"
#include "qtrotator/LinuxTexts.h"
#include "qtrotator/Text.h"

namespace qtrotator {

namespace {

constexpr int kFailed = 1;
constexpr int kWrongCommandLine = 2;

// The options with a long name only, below the blank.
constexpr char kUserSettings = 1;
constexpr char kTrayWait = 2;
constexpr char kAutostart = 3;
constexpr std::array<gnu_options::Option, 7> kOptions{{
    {'h', "help", false},
    {'V', "version", false},
    {'v', "", false},
    {'C', "directory", true},
    {kUserSettings, "user-settings", false},
    {kTrayWait, "tray-wait", true},
    {kAutostart, "autostart", false},
}};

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

    // Qt's parser lays out the help; the options are read as the launcher and the converter read theirs.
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
    const QString usage = QStringLiteral("Usage: ") + options.programName + QStringLiteral(" [options]\n");
    const QString helpText = usage + parser.helpText().section(QLatin1Char('\n'), 1) + Text(kExitStatusHelp);

    const std::string name = options.programName.toStdString();
    std::string complaint;
    bool showHelp = false;
    bool showVersion = false;
    bool directoryGiven = false;
    const auto take = [&](const gnu_options::Option& option, const std::string& value, std::string& wrong) {
        switch (option.shortName) {
            case 'h':
                showHelp = true;
                break;
            case 'v':
            case 'V':
                showVersion = true;
                break;
            case 'C':
                directoryGiven = true;
                options.directory = QString::fromLocal8Bit(value);
                break;
            case kUserSettings:
                options.userSettings = true;
                break;
            case kTrayWait: {
                bool isNumber = false;
                options.trayWaitSeconds = QString::fromLocal8Bit(value).toUInt(&isNumber);
                if (!isNumber) {
                    wrong = std::string(kNotSeconds) + value + "'";
                    return false;
                }
                break;
            }
            default:
                options.autostart = true;
                break;
        }
        return true;
    };
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    bool read = gnu_options::ReadOptions(arguments, kOptions, take, complaint);
    if (read && directoryGiven && options.userSettings) {
        complaint = std::string(kTwoFolders);
        read = false;
    }
    if (!read) {
        platform::WriteStandardError(gnu_options::WrongCommandLineText(name, complaint, usage.toStdString()));
        std::exit(kWrongCommandLine);
    }
    if (showHelp || showVersion) {
        const QString answer =
            showHelp ? helpText
                     : options.programName + Text(kVersionMiddle) + QStringLiteral(ORVO_VERSION) + QLatin1Char('\n');
        const QByteArray bytes = answer.toLocal8Bit();
        std::exit(gnu_options::WriteAnswer(name, std::string_view(bytes.constData(), bytes.size())) ? 0 : kFailed);
    }
    return options;
}
}  // namespace qtrotator
