// Outlook for Windows: per Office version its Signatures folder, each profile's accounts with the signatures
// they take for new mail and for replies, a signature MailSettings forces on every account, and whether roaming
// signatures may replace the local files. A signature NAME is the set NAME.txt, NAME.htm and NAME.rtf in the
// folder: this folder's outlook: targets write the whole set, a plain-text target only the first.
#include "engine/Settings.h"
#include "engine/SignatureTarget.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailcheck/Readers.h"
#include "mailcheck/Utf8Text.h"
#include "platform/Registry.h"
#include "platform/SignaturesFolder.h"
#include "platform/System.h"

namespace mailcheck {

namespace {

constexpr const char* kOfficeVersions[] = {"16.0", "15.0", "14.0"};
// The key of a profile that holds its mail accounts, the same in every version.
constexpr std::string_view kAccountsKey = "9375CFF0413111d3B88A00104B2A6676";

// A value Outlook keeps as text: a string value, or UTF-16 bytes ending in a zero character (binary values).
std::string TextOf(const std::optional<platform::RegistryValue>& value) {
    if (!value) {
        return "";
    }
    if (value->kind != platform::RegistryValue::Kind::kBinary) {
        return value->text;
    }
    std::string text;
    const std::string& bytes = value->text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        unsigned unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (unit == 0) {
            break;
        }
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const unsigned low = static_cast<unsigned char>(bytes[i + 2]) | static_cast<unsigned char>(bytes[i + 3])
                                                                                << 8;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        AppendUtf8(text, unit);
    }
    return text;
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

// The first target number that the settings leave free for a new outlook: target.
std::string FreeKey(const Targets& targets) {
    for (int number = 3; number <= engine::kTargetCount; ++number) {
        const std::string key = engine::TargetKey(number);
        bool taken = false;
        for (const Target& target : targets.Files()) {
            taken = taken || target.key == key;
        }
        if (!taken) {
            return key;
        }
    }
    return engine::TargetKey(engine::kTargetCount);
}

// What would make the account take this folder's signature: choosing the set or file this folder writes into
// Outlook's folder, else a target there.
std::string OutlookChange(const std::string& folder, const Targets& targets) {
    for (const Target& target : targets.Files()) {
        if (target.kind == TargetKind::kOutlook && targets.OutlookTarget(folder, target.outlookName)) {
            return std::string(kOutlookChooseStart) + target.outlookName;
        }
    }
    for (const Target& target : targets.Files()) {
        if (const std::string stem = StemIn(target.path, folder); !stem.empty()) {
            return std::string(kOutlookChooseStart) + stem;
        }
    }
    return std::string(kOutlookInFolder) + FreeKey(targets) + std::string(kOutlookInFolderMiddle) + folder +
           std::string(kOutlookInFolderEnd);
}

Account SignatureUse(const std::string& name, const std::string& signature, const std::string& folder,
                     const std::string& forced, const Targets& targets) {
    Account account;
    account.name = name;
    const std::string used = forced.empty() ? signature : forced;
    if (!forced.empty()) {
        account.notes.push_back(std::string(kOutlookForced) + forced + std::string(kOutlookForcedEnd));
    }
    if (!used.empty() && targets.OutlookTarget(folder, used)) {
        account.source = Source::kOutlookSet;
        account.value = engine::PathInFolder(folder, used);
    } else if (!used.empty()) {
        account.source = Source::kFile;
        account.value = engine::PathInFolder(folder, used + ".txt");
    }
    const Verdict verdict = Judge(targets, account.source, account.value);
    if (!verdict.right) {
        account.change = OutlookChange(folder, targets);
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

ClientFindings ReadOutlook(const std::string& appData, const Targets& targets) {
    ClientFindings findings(std::string(kOutlook), "HKEY_CURRENT_USER\\Software\\Microsoft\\Office");
    for (const char* version : kOfficeVersions) {
        const std::string office = std::string("Software\\Microsoft\\Office\\") + version;
        if (!platform::UserRegistryKeyExists(office + "\\Outlook")) {
            continue;
        }
        findings.found = true;
        std::string folderName = TextOf(platform::UserRegistryValue(office + "\\Common\\General", "Signatures"));
        if (folderName.empty()) {
            folderName = "Signatures";
        }
        const std::string folder = platform::SignaturesFolderOf(folderName, appData);
        const std::string mailSettings = office + "\\Common\\MailSettings";
        const std::string forcedNew = TextOf(platform::UserRegistryValue(mailSettings, "NewSignature"));
        const std::string forcedReply = TextOf(platform::UserRegistryValue(mailSettings, "ReplySignature"));
        const std::string setup = office + "\\Outlook\\Setup";
        const auto toggle = platform::UserRegistryValue(setup, "DisableRoamingSignaturesTemporaryToggle");
        const bool roaming = std::string(version) == "16.0" &&
                             !(toggle && toggle->kind == platform::RegistryValue::Kind::kNumber && toggle->number == 1);
        if (roaming) {
            findings.problems.push_back(std::string(kOutlookVersion) + version + ": " + std::string(kOutlookRoaming) +
                                        setup + std::string(kOutlookRoamingEnd));
        }
        const std::string profiles = office + "\\Outlook\\Profiles";
        for (const std::string& profile : platform::UserRegistrySubkeys(profiles)) {
            const std::string accounts = profiles + "\\" + profile + "\\" + std::string(kAccountsKey);
            for (const std::string& number : platform::UserRegistrySubkeys(accounts)) {
                const std::string key = accounts + "\\" + number;
                std::string name = TextOf(platform::UserRegistryValue(key, "Account Name"));
                if (name.empty()) {
                    continue;
                }
                name = std::string(kOutlookVersion) + version + ", " + profile + ": " + name;
                findings.accounts.push_back(SignatureUse(name + std::string(kOutlookNew),
                                                         TextOf(platform::UserRegistryValue(key, "New Signature")),
                                                         folder, forcedNew, targets));
                findings.accounts.push_back(SignatureUse(
                    name + std::string(kOutlookReply),
                    TextOf(platform::UserRegistryValue(key, "Reply-Forward Signature")), folder, forcedReply, targets));
            }
        }
    }
    return findings;
}

}  // namespace mailcheck
