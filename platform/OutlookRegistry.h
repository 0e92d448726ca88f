// What Outlook's settings say about the signature files: whether it may replace them with the mailbox's, and which
// signature each account takes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct OutlookSignatureChoice {
    std::string account;      // the account's name; empty for the settings of every account
    std::string newMessages;  // the signature's name; empty where none is chosen
    std::string replies;
};

struct OutlookRegistry {
    // Some version of Outlook has settings here; false natively and where Outlook never ran.
    bool present = false;
    // Roaming signatures are kept off (DisableRoamingSignaturesTemporaryToggle set to 1 under ...\Outlook\Setup of
    // the newest version that has the key).
    bool roamingDisabled = false;
    std::vector<OutlookSignatureChoice> choices;
};

OutlookRegistry ReadOutlookRegistry();

}  // namespace platform
