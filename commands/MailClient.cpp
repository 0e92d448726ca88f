// The mail client's start and its two refusals.
#include "commands/MailClient.h"

#include "engine/model/Messages.h"
#include "engine/model/Settings.h"
#include "platform/System.h"

namespace commands {

bool StartMailClient(const std::string& mailClient, const std::string& parameters,
                     const std::function<void(const std::string& message)>& showWarning) {
    if (engine::IsTooLong(mailClient)) {
        showWarning("MailClient" + std::string(engine::kTooLong));
        return false;
    }
    if (platform::StartProgram(mailClient, parameters) != platform::kNoError) {
        showWarning(std::string(engine::kCannotStartStart) + mailClient + std::string(engine::kCannotStartEnd));
        return false;
    }
    return true;
}

}  // namespace commands
