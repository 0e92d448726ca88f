// Outlook for Windows: per Office version its Signatures folder, each profile's accounts with the signatures
// they take for new mail and for replies, a signature MailSettings forces on every account, and whether roaming
// signatures may replace the local files. A signature NAME is the set NAME.txt, NAME.htm and NAME.rtf in the
// folder; this folder's plain-text targets can be the first of them.
#include "engine/Settings.h"
#include "mailcheck/MailCheckTexts.h"
#include "mailcheck/Readers.h"
#include "mailcheck/Utf8Text.h"
#include "platform/Registry.h"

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

Account SignatureUse(const std::string& name, const std::string& signature, const std::string& folder,
                     const std::string& forced, const Targets& targets) {
    Account account;
    account.name = name;
    const std::string used = forced.empty() ? signature : forced;
    if (!forced.empty()) {
        account.notes.push_back(std::string(kOutlookForced) + forced + std::string(kOutlookForcedEnd));
    }
    if (!used.empty()) {
        account.source = Source::kFile;
        account.value = engine::PathInFolder(folder, used + ".txt");
    }
    const Verdict verdict = Judge(targets, account.source, account.value);
    if (verdict.right) {
        account.notes.push_back(std::string(kOutlookOtherKinds));
        return account;
    }
    for (const Target& target : targets.Files()) {
        if (const std::string stem = StemIn(target.path, folder); !stem.empty()) {
            account.change = std::string(kOutlookChooseStart) + stem;
            return account;
        }
    }
    if (const Target* preferred = targets.Preferred()) {
        account.change = std::string(kOutlookInFolder) + preferred->key + std::string(kOutlookInFolderMiddle) + folder +
                         std::string(kOutlookInFolderEnd);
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
        const std::string folder = engine::PathInFolder(engine::PathInFolder(appData, "Microsoft"), folderName);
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
