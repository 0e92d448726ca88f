// The XDG autostart entry that starts this rotator, for one settings folder, at every log-on.
#pragma once

#include <QString>

namespace qtrotator {

// Writes "orvo95-rotator.desktop" into the user's autostart folder (XDG_CONFIG_HOME/autostart), to start program
// with folderArguments (already quoted for the Exec key); the entry's path, or an empty string when it could not
// be written.
QString WriteAutostartEntry(const QString& program, const QString& folderArguments);

// One argument of a desktop entry's Exec key, quoted and escaped so that no character of it is taken as syntax.
QString DesktopExecArgument(const QString& argument);

}  // namespace qtrotator
