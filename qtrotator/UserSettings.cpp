#include "qtrotator/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "engine/Messages.h"
#include "qtrotator/LinuxTexts.h"
#include "qtrotator/Text.h"

namespace qtrotator {

UserSettingsFolder PrepareUserSettingsFolder(const QString& programDirectory) {
    UserSettingsFolder folder;
    // Qt follows the base directory rules: XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
    folder.path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
                  Text(kUserSettingsFolderName);
    const QString settings = folder.path + QLatin1Char('/') + Text(engine::kSettingsFileName);
    if (QFileInfo::exists(settings)) {
        return folder;
    }
    const QString installed = QDir::cleanPath(programDirectory + Text(kInstalledExample));
    const QString example =
        QFileInfo::exists(installed) ? installed : QDir::cleanPath(programDirectory + Text(kSourceTreeExample));
    if (!QDir().mkpath(folder.path)) {
        folder.failure = Text(kCannotMakeFolder) + QLatin1Char('\'') + folder.path + QLatin1Char('\'');
        return folder;
    }
    QFile copy(example);
    if (!copy.copy(settings)) {
        folder.failure = Text(kCannotCopyExample) + QLatin1Char('\'') + example + QStringLiteral("' to '") + settings +
                         QStringLiteral("': ") + copy.errorString();
        return folder;
    }
    // A copy of a read-only installed file would stay read-only, and the user could not save the edits.
    QFile::setPermissions(
        settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    folder.madeFromExample = true;
    return folder;
}

}  // namespace qtrotator
