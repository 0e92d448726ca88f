// Outlook's settings under HKCU\Software\Microsoft\Office: Setup for roaming signatures, Common\MailSettings for
// every account's signatures, and each mail account of each profile for its own.
#include "platform/OutlookRegistry.h"

#include "platform/SignaturesFolder.h"
#include "platform/win32/RegistryKey.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

// The key under a profile that holds one subkey per mail account.
constexpr wchar_t kAccountsKey[] = L"9375CFF0413111d3B88A00104B2A6676";

void AddChoice(OutlookRegistry& read, std::string account, const std::wstring& newMessages,
               const std::wstring& replies) {
    if (!newMessages.empty() || !replies.empty()) {
        read.choices.push_back({std::move(account), Narrow(newMessages), Narrow(replies)});
    }
}

}  // namespace

OutlookRegistry ReadOutlookRegistry() {
    OutlookRegistry read;
    const RegistryKey office(HKEY_CURRENT_USER, L"Software\\Microsoft\\Office");
    if (!office.IsOpen()) {
        return read;
    }
    for (const std::string& version : OfficeVersionsNewestFirst(office.SubkeyNames())) {
        const RegistryKey outlook(office.Handle(), Widen(version) + L"\\Outlook");
        if (!outlook.IsOpen()) {
            continue;
        }
        read.present = true;
        const RegistryKey setup(outlook.Handle(), L"Setup");
        read.roamingDisabled =
            setup.IsOpen() && setup.Number(L"DisableRoamingSignaturesTemporaryToggle").value_or(0) == 1;
        const RegistryKey mail(office.Handle(), Widen(version) + L"\\Common\\MailSettings");
        if (mail.IsOpen()) {
            AddChoice(read, "", mail.Text(L"NewSignature"), mail.Text(L"ReplySignature"));
        }
        const RegistryKey profiles(outlook.Handle(), L"Profiles");
        for (const std::string& profile : profiles.IsOpen() ? profiles.SubkeyNames() : std::vector<std::string>{}) {
            const RegistryKey accounts(profiles.Handle(), Widen(profile) + L"\\" + kAccountsKey);
            for (const std::string& number : accounts.IsOpen() ? accounts.SubkeyNames() : std::vector<std::string>{}) {
                const RegistryKey account(accounts.Handle(), Widen(number));
                AddChoice(read, Narrow(account.TextOrBinaryText(L"Account Name")),
                          account.TextOrBinaryText(L"New Signature"),
                          account.TextOrBinaryText(L"Reply-Forward Signature"));
            }
        }
        return read;
    }
    return read;
}

}  // namespace platform
