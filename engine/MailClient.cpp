// The mail client's start and its two refusals.
#include "engine/MailClient.h"

#include "engine/Messages.h"
#include "engine/Settings.h"
#include "platform/System.h"

namespace engine {

bool StartMailClient(const std::string& mailClient, const std::string& parameters,
                     const std::function<void(const std::string& message)>& showWarning) {
    if (IsTooLong(mailClient)) {
        showWarning("MailClient" + std::string(kTooLong));
        return false;
    }
    if (platform::StartProgram(mailClient, parameters) != platform::kNoError) {
        showWarning(std::string(kCannotStartStart) + mailClient + std::string(kCannotStartEnd));
        return false;
    }
    return true;
}

}  // namespace engine
