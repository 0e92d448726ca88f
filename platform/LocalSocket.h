// Whether a program listens on a local socket that it made in the file system, as a running program's sign.
#pragma once

#include <string>

namespace platform {

// True when a connection to the socket at path is taken: a socket that its program left behind when it ended
// refuses one. On Windows, where no client of ours listens on such a socket, a file there counts as a listener.
bool LocalSocketAnswers(const std::string& path);

}  // namespace platform
