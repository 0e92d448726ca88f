// Outlook runs on Windows only: natively nothing is known of it.
#include "platform/OutlookRegistry.h"

namespace platform {

OutlookRegistry ReadOutlookRegistry() { return {}; }

}  // namespace platform
