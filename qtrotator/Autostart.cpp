// The autostart entry, written aside and renamed into place so that a session starting meanwhile never reads half.
#include "qtrotator/Autostart.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

#include "qtrotator/LinuxTexts.h"
#include "qtrotator/Text.h"

namespace qtrotator {

namespace {

// A string value of a desktop entry: a backslash and the line breaks escaped.
QString DesktopString(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return text;
}

}  // namespace

QString DesktopExecArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
        // A field code's percent sign stands for itself only when doubled.
        if (c == QLatin1Char('%')) {
            quoted += QLatin1Char('%');
        }
    }
    return quoted + QLatin1Char('"');
}

QString WriteAutostartEntry(const QString& program, const QString& folderArguments) {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    const QString path = folder + QLatin1Char('/') + Text(kDesktopName) + QStringLiteral(".desktop");
    if (!QDir().mkpath(folder)) {
        return QString();
    }
    const QString exec = DesktopExecArgument(program) + QLatin1Char(' ') + folderArguments;
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + Text(kAutostartName) +
                          QStringLiteral("\nComment=") + Text(kAutostartComment) + QStringLiteral("\nIcon=") +
                          Text(kDesktopName) + QStringLiteral("\nExec=") + DesktopString(exec) +
                          QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0 || !file.commit()) {
        return QString();
    }
    return path;
}

}  // namespace qtrotator
