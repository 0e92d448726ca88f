// The Linux tray program's entry: the application and its names, the command line, one rotator per folder.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <chrono>
#include <cstdio>

#include "qtrotator/Autostart.h"
#include "qtrotator/LinuxTexts.h"
#include "qtrotator/SingleInstance.h"
#include "qtrotator/TerminationSignal.h"
#include "qtrotator/Text.h"
#include "qtrotator/TrayRotator.h"

namespace {

using qtrotator::Text;

constexpr int kWrongCommandLine = 2;
constexpr int kFailed = 1;
constexpr int kDefaultTrayWaitSeconds = 10;

void Tell(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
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

    QCommandLineParser parser;
    parser.setApplicationDescription(Text(qtrotator::kDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption directory({QStringLiteral("C"), QStringLiteral("directory")},
                                       Text(qtrotator::kDirectoryOption), QStringLiteral("DIR"));
    const QCommandLineOption trayWait(QStringLiteral("tray-wait"), Text(qtrotator::kTrayWaitOption),
                                      QStringLiteral("SECONDS"), QString::number(kDefaultTrayWaitSeconds));
    const QCommandLineOption autostart(QStringLiteral("autostart"), Text(qtrotator::kAutostartOption));
    parser.addOptions({directory, trayWait, autostart});
    const bool parsed = parser.parse(QApplication::arguments());
    bool trayWaitIsNumber = false;
    const unsigned trayWaitSeconds = parser.value(trayWait).toUInt(&trayWaitIsNumber);
    if (!parsed || !parser.positionalArguments().isEmpty() || !trayWaitIsNumber) {
        const QString complaint = parsed ? QStringLiteral("wrong command line") : parser.errorText();
        const QString usage = parser.helpText().section(QLatin1Char('\n'), 0, 0);
        Tell(QStringLiteral("rotator: ") + complaint + QStringLiteral("\n") + usage + QStringLiteral("\n"));
        return kWrongCommandLine;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        parser.showHelp(0);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parser.showVersion();
    }
    if (parser.isSet(directory) && !QDir::setCurrent(parser.value(directory))) {
        Tell(Text(qtrotator::kNoFolder) + QStringLiteral("'") + parser.value(directory) + QStringLiteral("'\n"));
        return kWrongCommandLine;
    }
    if (parser.isSet(autostart)) {
        const QString entry = qtrotator::WriteAutostartEntry(QApplication::applicationFilePath(), QDir::currentPath());
        Tell(entry.isEmpty() ? Text(qtrotator::kAutostartFailed)
                             : Text(qtrotator::kAutostartWritten) + entry + QStringLiteral("\n"));
        return entry.isEmpty() ? kFailed : 0;
    }

    qtrotator::SingleInstance instance(QDir::currentPath());
    if (!instance.isFirst()) {
        if (!instance.askFirstToShow()) {
            Tell(Text(qtrotator::kAlreadyRunning) + QDir::currentPath() + QStringLiteral("\n"));
        }
        return 0;
    }
    qtrotator::TerminationSignal termination(nullptr);
    QObject::connect(&termination, &qtrotator::TerminationSignal::received, &application, &QApplication::quit);
    qtrotator::TrayRotator rotator{std::chrono::seconds(trayWaitSeconds)};
    QObject::connect(&instance, &qtrotator::SingleInstance::showRequested, &rotator,
                     &qtrotator::TrayRotator::showYourself);
    return application.exec();
}
