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

// The folder, made when it is missing; failure says why it could not be.
UserSettingsFolder MakeUserSettingsFolder();

// Copies the example beside the program (installed or in the build tree) into the folder when it has no Orvo.ini,
// as the Windows installer makes %APPDATA%\Orvo95; a folder that has one is left as it is. Called by the folder's
// one rotator, once it holds the folder's lock.
void AddExampleSettings(UserSettingsFolder& folder, const QString& programDirectory);

}  // namespace qtrotator
