// The texts only the Linux tray program has: its names on the desktop, its command line, its own settings key.
#pragma once

#include <string_view>

namespace qtrotator {

// The application name, from which the tray item takes its id and title.
constexpr std::string_view kApplicationName = "orvo95-rotator";
// The desktop entry and the themed icon share this name.
constexpr std::string_view kDesktopName = "orvo95-rotator";
constexpr std::string_view kAutostartName = "Orvo95+ signature rotator";
constexpr std::string_view kAutostartComment = "Writes a fresh signature every few minutes and on a click";

// In the about window (not in --help, whose first line the manual page would take into its description).
constexpr std::string_view kDescription = "Orvo95+ tray signature rotator";
// In the about window, before the settings file's path.
constexpr std::string_view kAboutSettingsFile = "Settings: ";
constexpr std::string_view kHelpOption = "Show this help and end.";
constexpr std::string_view kVersionOption = "Show the version and end.";
// A wrong command line's complaint, in the words of the launcher's.
constexpr std::string_view kNotSeconds = "invalid number of seconds '";
constexpr std::string_view kTwoFolders = "'--directory' and '--user-settings' name two folders: choose one";
// The help's last paragraph, which the manual page takes for its EXIT STATUS section.
constexpr std::string_view kExitStatusHelp =
    "\nExit status: 0 when the rotator ended by Exit or the end of the session, or after Run Editor opened the\n"
    "settings file, and after --help, --version, --autostart or a second start; 1 after a reported failure (a\n"
    "settings file not found, no display, no editor for Run Editor); 2 for a wrong command line.\n";
// "NAME (Orvo95) 2.1", as the launcher's and the converter's version lines.
constexpr std::string_view kVersionMiddle = " (Orvo95) ";
constexpr std::string_view kDirectoryOption = "Use the Orvo.ini of DIR, as if started there.";
constexpr std::string_view kUserSettingsOption =
    "Use the user's own settings folder, $XDG_CONFIG_HOME/orvo95 (~/.config/orvo95), made from the example on the "
    "first start; the menu and autostart entries pass it.";
constexpr std::string_view kTrayWaitOption =
    "Wait at most SECONDS for a panel's StatusNotifierWatcher before docking in an XEmbed tray; with no tray at "
    "all, say so after SECONDS and go on waiting (default 10).";
constexpr std::string_view kAutostartOption =
    "Start this rotator, with this folder, at every log-on (an XDG autostart entry), then end.";
// The messages on standard error, after the program's name and ": ".
constexpr std::string_view kAlreadyRunning = "a rotator already runs for the folder ";
constexpr std::string_view kNoTrayYet =
    "no tray has come up for the icon; the rotation goes on, and the icon comes with the first tray. On GNOME turn "
    "on the AppIndicator extension (gnome-shell-extension-appindicator); for a panel that starts late give it more "
    "time with --tray-wait SECONDS.";
constexpr std::string_view kNoTrayTitle = "Orvo95+ runs without its tray icon";
// Short enough for the notification daemons, which cut a long text (xfce4-notifyd after six lines).
constexpr std::string_view kNoTrayAdvice =
    "The signatures still rotate; the icon comes with the first tray. GNOME: turn on the AppIndicator extension. A "
    "panel that starts late: start with --tray-wait SECONDS.";
constexpr std::string_view kNoDisplay =
    "no display was found: the tray rotator runs in a desktop session (DISPLAY or WAYLAND_DISPLAY names its "
    "display); for the log-on start from a console use --autostart";
constexpr std::string_view kCannotStartAfresh = "cannot start afresh for the new tray: ";
constexpr std::string_view kNoFolder = "cannot use the folder ";
constexpr std::string_view kAutostartWritten = "autostart entry written: ";
constexpr std::string_view kAutostartFailed = "cannot write the autostart entry";
constexpr std::string_view kCannotMakeFolder = "cannot make the settings folder ";
constexpr std::string_view kCannotCopyExample = "cannot copy the example settings file ";

// The user's settings folder in XDG_CONFIG_HOME, and the example it is made from, beside the installed program
// and then in the source tree the program was built in.
constexpr std::string_view kUserSettingsFolderName = "orvo95";
constexpr std::string_view kInstalledExample = "/../share/orvo95/Orvo.example.ini";
constexpr std::string_view kSourceTreeExample = "/../../examples/Orvo.ini";

// The help page, looked for beside the installed program and then in the source tree the program was built in.
constexpr std::string_view kInstalledHelp = "/../share/doc/orvo95/html/linux-rotator.html";
constexpr std::string_view kSourceTreeHelp = "/../../docs/linux-rotator.md";
// Help's box where xdg-open could not start or opened nothing, followed by the page's path.
constexpr std::string_view kHelpNotOpened =
    "No program could be started to show the help. Open this page in a browser:\n";
// Run Editor's box where no editor could be started, followed by the settings file's path.
constexpr std::string_view kEditorNotOpened =
    "No program could be started to edit the settings. Open this file in an editor; the rotator ends now and "
    "takes the edits at its next start:\n";

}  // namespace qtrotator
