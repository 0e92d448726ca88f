// No client of ours keeps a Unix-domain socket on Windows: a file of that name is taken as one in use.
#include "platform/LocalSocket.h"

#include "platform/System.h"

namespace platform {

bool LocalSocketAnswers(const std::string& path) { return FileExists(path); }

}  // namespace platform
