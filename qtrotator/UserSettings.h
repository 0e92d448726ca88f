// The settings folder of an installed rotator started from the menu or at log-on: $XDG_CONFIG_HOME/orvo95.
#pragma once

#include <QString>

namespace qtrotator {

struct UserSettingsFolder {
    QString path;
    // True on the first start: the folder's Orvo.ini was made from the installed example just now.
    bool madeFromExample = false;
    // Why the folder or its Orvo.ini could not be made; empty when all is well.
    QString failure;
};

// The folder, with an Orvo.ini copied from the example beside the program (installed or in the build tree) when
// it has none, as the Windows installer makes %APPDATA%\Orvo95. A folder that has one is left as it is.
UserSettingsFolder PrepareUserSettingsFolder(const QString& programDirectory);

}  // namespace qtrotator
