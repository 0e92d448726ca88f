// Outlook for Windows: per Office version its Signatures folder, each profile's accounts with the signatures
// they take for new mail and for replies, a signature MailSettings forces on every account, and whether roaming
// signatures may replace the local files. A signature NAME is the set NAME.txt, NAME.htm and NAME.rtf in the
// folder: this folder's outlook: targets write the whole set, a plain-text target only the first.
#include <optional>

#include "engine/forms/Letters.h"
#include "engine/model/Settings.h"
#include "engine/writing/SignatureTarget.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailcheck/Readers.h"
#include "platform/PathParts.h"
#include "platform/Registry.h"
#include "platform/SignaturesFolder.h"
#include "platform/System.h"

namespace mailcheck {

namespace {

constexpr const char* kOfficeVersions[] = {"16.0", "15.0", "14.0"};
// The key of a profile that holds its mail accounts, the same in every version.
constexpr std::string_view kAccountsKey = "9375CFF0413111d3B88A00104B2A6676";

// The values of an account's key that name its signatures.
constexpr std::string_view kOutlookNewValue = "New Signature";
constexpr std::string_view kOutlookReplyValue = "Reply-Forward Signature";

// A value Outlook keeps as text: a string value, or UTF-16 bytes ending in a zero character (binary values).
std::string TextOf(const std::optional<platform::RegistryValue>& value) {
    if (!value) {
        return "";
    }
    if (value->kind != platform::RegistryValue::Kind::kBinary) {
        return value->text;
    }
    return engine::Utf8OfUtf16Le(value->text);
}

std::string StemIn(const std::string& path, const std::string& folder) {
    const std::string prefix = folder + "\\";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0 ||
        path.find('\\', prefix.size()) != std::string::npos || path.size() < 4 ||
        path.compare(path.size() - 4, 4, ".txt") != 0) {
        return "";
    }
    return path.substr(prefix.size(), path.size() - prefix.size() - 4);
}

// The first target key that the settings leave free for a new outlook: target; none when every one is in use.
std::optional<std::string> FreeKey(const CheckedTargets& targets) {
    for (int number = 3; number <= engine::kTargetCount; ++number) {
        const std::string key = engine::TargetKey(number);
        bool taken = false;
        for (const CheckedTarget& target : targets.Files()) {
            taken = taken || target.key == key;
        }
        if (!taken) {
            return key;
        }
    }
    return std::nullopt;
}

// A name for a new outlook: target that neither a target nor a signature of Outlook's folder has yet.
std::string NewSetName(const std::string& folder, const CheckedTargets& targets) {
    for (int number = 1;; ++number) {
        const std::string name = std::string(kOutlookNewSetName) + (number == 1 ? "" : std::to_string(number));
        const engine::OutlookFiles files = engine::OutlookFilesOf(folder, name, '\\');
        if (!targets.OutlookTarget(folder, name) && !platform::FileExists(files.html) &&
            !platform::FileExists(files.rtf) && !platform::FileExists(files.text)) {
            return name;
        }
    }
}

// Where the account keeps the signature it takes, and the name it is to take there.
struct SignatureValue {
    std::string key;
    std::string name;
};

// The account choosing signature: the change line and, for the setup, the registry value it sets.
void ChooseSet(Account& account, const SignatureValue& value, const std::string& signature) {
    account.change = std::string(kOutlookChooseStart) + signature;
    account.edit = {
        ChangeKind::kRegistryValues, std::string(kUserRegistryRoot) + value.key, "", {{value.name, signature}}};
}

// What would make the account take this folder's signature. Where MailSettings forces a signature, only a set of
// that name does: a target that writes it, which the setup leaves to the user, since it would write over a set an
// administrator gives. Otherwise choosing the set or file this folder writes into Outlook's folder, else a new
// target there and choosing that. No change where it would take a target key and none is free (the account then
// gets a note instead, since overwriting a target is no fix).
void OutlookChange(Account& account, const SignatureValue& value, const std::string& folder, const std::string& forced,
                   const CheckedTargets& targets) {
    if (forced.empty()) {
        for (const CheckedTarget& target : targets.Files()) {
            if (target.kind == CheckedTargetKind::kOutlook && targets.OutlookTarget(folder, target.outlookName)) {
                ChooseSet(account, value, target.outlookName);
                return;
            }
        }
        for (const CheckedTarget& target : targets.Files()) {
            if (const std::string stem = StemIn(target.path, folder); !stem.empty()) {
                ChooseSet(account, value, stem);
                return;
            }
        }
    }
    const std::optional<std::string> key = FreeKey(targets);
    if (!key) {
        account.notes.push_back(std::string(kOutlookNoFreeKey));
        return;
    }
    if (!forced.empty()) {
        account.change = std::string(kOutlookInFolder) + *key + std::string(kOutlookForcedTarget) + forced +
                         std::string(kOutlookForcedTargetMiddle) + folder + std::string(kOutlookForcedTargetEnd);
        return;
    }
    const std::string name = NewSetName(folder, targets);
    ChooseSet(account, value, name);
    account.change = std::string(kOutlookInFolder) + *key + std::string(kOutlookForcedTarget) + name +
                     std::string(kOutlookInFolderMiddle) + folder + std::string(kOutlookInFolderEnd) + name;
    if (targets.HasSettings()) {
        account.firstEdit = {ChangeKind::kSettingsKey,
                             targets.SettingsPath(),
                             "",
                             {{*key, std::string(kOutlookForcedTarget.substr(1)) + name}}};
    } else {
        account.edit = {};
    }
}

// Roaming signatures (Outlook of Microsoft 365) are off where the user's Setup key or its policy twin holds either
// value with the data 1.
bool RoamingSignaturesOff() {
    for (const char* setup : {"Software\\Microsoft\\Office\\16.0\\Outlook\\Setup",
                              "Software\\Policies\\Microsoft\\Office\\16.0\\Outlook\\Setup"}) {
        for (const char* name : {"DisableRoamingSignaturesTemporaryToggle", "DisableRoamingSignatures"}) {
            const auto value = platform::UserRegistryValue(setup, name);
            if (value && value->kind == platform::RegistryValue::Kind::kNumber && value->number == 1) {
                return true;
            }
        }
    }
    return false;
}

// Outlook 2013 and later keep their profiles under their own version's key; Outlook 2010 under the key all MAPI
// programs of its time shared.
std::string ProfilesKey(const std::string& version, const std::string& office) {
    if (version == "14.0") {
        return "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles";
    }
    return office + "\\Outlook\\Profiles";
}

Account SignatureUse(const std::string& name, const SignatureValue& value, const std::string& folder,
                     const std::string& forced, const CheckedTargets& targets) {
    const std::string signature = TextOf(platform::UserRegistryValue(value.key, value.name));
    Account account;
    account.name = name;
    const std::string used = forced.empty() ? signature : forced;
    if (!forced.empty()) {
        account.notes.push_back(std::string(kOutlookForced) + forced + std::string(kOutlookForcedEnd));
    }
    if (!used.empty() && targets.OutlookTarget(folder, used)) {
        account.source = Source::kOutlookSet;
        account.value = platform::PathInFolder(folder, used);
    } else if (!used.empty()) {
        account.source = Source::kFile;
        account.value = platform::PathInFolder(folder, used + ".txt");
    }
    const Verdict verdict = Judge(targets, account.source, account.value);
    if (!verdict.right) {
        OutlookChange(account, value, folder, forced, targets);
    } else if (account.source == Source::kFile) {
        account.notes.push_back(std::string(kOutlookOtherKinds));
    } else {
        // Outlook lists a signature by its files: one that was never written is not there to take.
        const engine::OutlookFiles files = engine::OutlookFilesOf(folder, used, '\\');
        for (const std::string* file : {&files.html, &files.rtf, &files.text}) {
            if (!platform::FileExists(*file)) {
                account.notes.push_back(std::string(kOutlookSetMissing) + *file);
            }
        }
    }
    return account;
}

}  // namespace

ClientFindings ReadOutlook(const std::string& appData, const CheckedTargets& targets) {
    ClientFindings findings(std::string(kOutlook), "HKEY_CURRENT_USER\\Software\\Microsoft\\Office");
    for (const char* version : kOfficeVersions) {
        const std::string office = std::string("Software\\Microsoft\\Office\\") + version;
        if (!platform::UserRegistryKeyExists(office + "\\Outlook")) {
            continue;
        }
        findings.found = true;
        // The folder the outlook: targets write into, whichever version named it.
        const std::string folder = platform::SignaturesFolderIn(appData);
        const std::string mailSettings = office + "\\Common\\MailSettings";
        const std::string forcedNew = TextOf(platform::UserRegistryValue(mailSettings, "NewSignature"));
        const std::string forcedReply = TextOf(platform::UserRegistryValue(mailSettings, "ReplySignature"));
        if (std::string(version) == "16.0" && !RoamingSignaturesOff()) {
            findings.problems.push_back(std::string(kOutlookVersion) + version + ": " + std::string(kOutlookRoaming) +
                                        office + std::string(kOutlookRoamingEnd));
        }
        const std::string profiles = ProfilesKey(version, office);
        for (const std::string& profile : platform::UserRegistrySubkeys(profiles)) {
            const std::string accounts = profiles + "\\" + profile + "\\" + std::string(kAccountsKey);
            for (const std::string& number : platform::UserRegistrySubkeys(accounts)) {
                const std::string key = accounts + "\\" + number;
                std::string name = TextOf(platform::UserRegistryValue(key, "Account Name"));
                if (name.empty()) {
                    continue;
                }
                name = std::string(kOutlookVersion) + version + ", " + profile + ": " + name;
                findings.accounts.push_back(SignatureUse(
                    name + std::string(kOutlookNew), {key, std::string(kOutlookNewValue)}, folder, forcedNew, targets));
                findings.accounts.push_back(SignatureUse(name + std::string(kOutlookReply),
                                                         {key, std::string(kOutlookReplyValue)}, folder, forcedReply,
                                                         targets));
            }
        }
    }
    return findings;
}

}  // namespace mailcheck
