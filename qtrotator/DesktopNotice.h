// A desktop notification through the session's notification daemon, for what the user must hear of without a tray.
#pragma once

#include <QString>

namespace qtrotator {

// Asks org.freedesktop.Notifications to show summary and body; never waits for the answer, and without a session
// bus or a daemon nothing happens.
void SendDesktopNotice(const QString& summary, const QString& body);

}  // namespace qtrotator
