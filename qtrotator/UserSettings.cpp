#include "qtrotator/UserSettings.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>

#include "engine/model/Messages.h"
#include "qtrotator/LinuxTexts.h"
#include "qtrotator/Text.h"

namespace qtrotator {

UserSettingsFolder MakeUserSettingsFolder() {
    UserSettingsFolder folder;
    // Qt follows the base directory rules: XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
    folder.path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
                  Text(kUserSettingsFolderName);
    if (!QDir().mkpath(folder.path)) {
        folder.failure = Text(kCannotMakeFolder) + QLatin1Char('\'') + folder.path + QLatin1Char('\'');
    }
    return folder;
}

void AddExampleSettings(UserSettingsFolder& folder, const QString& programDirectory) {
    const QString settings = folder.path + QLatin1Char('/') + Text(engine::kSettingsFileName);
    if (QFileInfo::exists(settings)) {
        return;
    }
    const QString installed = QDir::cleanPath(programDirectory + Text(kInstalledExample));
    const QString example =
        QFileInfo::exists(installed) ? installed : QDir::cleanPath(programDirectory + Text(kSourceTreeExample));
    // Made aside and then linked into place, never over a file the user has put there meanwhile, and never seen
    // half-copied by a reader.
    const auto cannotCopy = [&](const QString& reason) {
        folder.failure = Text(kCannotCopyExample) + QLatin1Char('\'') + example + QStringLiteral("' to '") + settings +
                         QStringLiteral("': ") + reason;
    };
    QTemporaryFile aside(folder.path + QStringLiteral("/.Orvo.ini.XXXXXX"));
    QFile copy(example);
    if (!copy.open(QIODevice::ReadOnly)) {
        cannotCopy(copy.errorString());
        return;
    }
    if (!aside.open() || aside.write(copy.readAll()) != copy.size() || !aside.flush()) {
        cannotCopy(aside.errorString());
        return;
    }
    // A copy of a read-only installed file would stay read-only, and the user could not save the edits.
    aside.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::ReadOther);
    if (::link(QFile::encodeName(aside.fileName()).constData(), QFile::encodeName(settings).constData()) != 0) {
        const int error = errno;
        if (error != EEXIST) {
            cannotCopy(QString::fromLocal8Bit(std::strerror(error)));
        }
        return;
    }
    folder.madeFromExample = true;
}

}  // namespace qtrotator
