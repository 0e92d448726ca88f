// Files open in the user's own programs through xdg-open, whose exit status, not its start, says whether anything
// opened: where it finds no program it fails ("no method available"), and a text file's terminal editor may find
// no terminal.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace qtrotator {

// Hands path to xdg-open without waiting in place; done(true) follows once it reports the file opened,
// done(false) once it could not start or failed. Its own messages go to standard error, for the session's log.
void OpenInUsersProgram(const QString& path, QObject* context, std::function<void(bool opened)> done);

}  // namespace qtrotator
