// The autostart entry, written aside and renamed into place so that a session starting meanwhile never reads half.
#include "qtrotator/Autostart.h"

#include <QCryptographicHash>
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

QString AutostartEntryName(const QString& folder) {
    if (folder.isEmpty()) {
        return Text(kDesktopName) + QStringLiteral(".desktop");
    }
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return Text(kDesktopName) + QLatin1Char('-') + QString::fromLatin1(digest) + QStringLiteral(".desktop");
}

QString WriteAutostartEntry(const QString& program, const QString& folder, const QString& folderArguments) {
    const QString autostart =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    const QString path = autostart + QLatin1Char('/') + AutostartEntryName(folder);
    if (!QDir().mkpath(autostart)) {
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
