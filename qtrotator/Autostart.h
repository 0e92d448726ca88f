// The XDG autostart entry that starts this rotator, for one settings folder, at every log-on.
#pragma once

#include <QString>

namespace qtrotator {

// The entry's file name in the user's autostart folder: "orvo95-rotator.desktop" for the user's settings folder
// (folder empty), and for another folder one of its own, "orvo95-rotator-<digest of its path>.desktop", so that
// the entries of several folders stand side by side.
QString AutostartEntryName(const QString& folder);

// Writes the entry named after folder (empty: the user's settings folder) into the user's autostart folder
// (XDG_CONFIG_HOME/autostart), to start program with folderArguments (already quoted for the Exec key); the
// entry's path, or an empty string when it could not be written. An entry of the same folder is replaced.
QString WriteAutostartEntry(const QString& program, const QString& folder, const QString& folderArguments);

// One argument of a desktop entry's Exec key, quoted and escaped so that no character of it is taken as syntax.
QString DesktopExecArgument(const QString& argument);

}  // namespace qtrotator
