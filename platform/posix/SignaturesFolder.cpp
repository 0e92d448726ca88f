// Outlook runs on Windows only: natively an Outlook target names its folder itself.
#include "platform/SignaturesFolder.h"

namespace platform {

std::optional<std::string> OutlookSignaturesFolder() { return std::nullopt; }

}  // namespace platform
