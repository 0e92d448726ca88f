// Warning box texts and display.
#include "engine/writing/Warning.h"

#include "engine/model/Messages.h"
#include "platform/System.h"

namespace engine {

std::string WarningCaption() { return std::string(kWarningCaptionStart) + " " + std::string(kMakerNotice); }

void ShowWarning(const std::string& message) {
    platform::ShowMessageBox(message, WarningCaption(), platform::BoxKind::kWarning);
}

std::string IoErrorMessage(platform::ErrorNumber error) {
    return std::string(kIoErrorStart) + std::to_string(error) + std::string(kIoErrorReportTo) +
           std::string(kSupportAddress) + ".";
}

}  // namespace engine
