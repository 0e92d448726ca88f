// The report of the mail clients' settings, built from what each reader found.
#include "mailcheck/ClientReport.h"

#include <algorithm>

#include "mailcheck/MailCheckTexts.h"
#include "platform/ErrorText.h"
#include "platform/PathParts.h"
#include "platform/ProfileSyntax.h"
#include "platform/System.h"

namespace mailcheck {

namespace {

std::string Freshness(Source source, const engine::TRotatorSettings& settings, bool rotatorRuns) {
    if (source == Source::kCommand || source == Source::kProgram) {
        return std::string(kFreshCommand);
    }
    if (!rotatorRuns) {
        return std::string(kFreshNoRotator);
    }
    // Only the Linux rotator watches the signature files for reads.
    if (settings.RotateAfterRead > 0 && platform::PathSeparator() == '/') {
        return std::string(kFreshAfterRead) + std::to_string(settings.RotateAfterRead) +
               std::string(kFreshAfterReadEnd);
    }
    if (settings.Auto) {
        return std::string(kFreshAuto) + std::to_string(settings.Settings.Time) + std::string(kFreshAutoEnd);
    }
    return std::string(kFreshManual);
}

}  // namespace

std::string Described(const Account& account) {
    switch (account.source) {
        case Source::kFile:
            return std::string(kFromFile) + account.value;
        case Source::kUnplacedFile:
            return std::string(kFromFile) + account.value;
        case Source::kCommand:
        case Source::kProgram:
            return account.script.empty() || account.script == account.value
                       ? std::string(kFromCommand) + std::string(platform::TrimBlanks(account.value))
                       : std::string(kFromScript) + account.script + std::string(kScriptRuns) + account.value;
        case Source::kOutlookSet: {
            return std::string(kFromOutlookSet) + platform::FileNameOf(account.value) + std::string(kOutlookSetFiles) +
                   platform::FolderOf(account.value) + std::string(kOutlookSetFilesEnd);
        }
        case Source::kNothing:
            break;
    }
    return std::string(kFromNothing);
}

namespace {

Verdict JudgeCommand(const CheckedTargets& targets, const std::string& value, bool shell) {
    Verdict verdict;
    verdict.run = targets.ReadCommand(value, shell);
    const PrintRun& run = verdict.run;
    // A proposed command keeps the target and form the found one asks for, where this folder names that target.
    const int number = targets.Numbered(run.number) ? run.number : 0;
    const std::string command = targets.HasSettings() ? targets.PrintCommand(number, run.html) : "";
    switch (run.outcome) {
        case PrintRun::Outcome::kThisFolder:
            verdict.right = true;
            verdict.target = run.printed;
            verdict.text = std::string(kIsPrint) +
                           (run.number && run.printed ? std::string(kPrintOf) + run.printed->key : std::string()) +
                           (run.otherBuild.empty() ? "" : std::string(kOtherBuild) + run.otherBuild + ")");
            break;
        case PrintRun::Outcome::kNoTarget:
            verdict.text = std::string(kPrintFails) + std::string(kPrintNoTarget) + run.detail;
            verdict.settingsChange = std::string(kSettingsWhere) + targets.SettingsPath() + ", [Files]: " + run.detail +
                                     "=signature" + std::to_string(run.number) + ".txt";
            verdict.settingsEdit = {ChangeKind::kSettingsKey,
                                    targets.SettingsPath(),
                                    "",
                                    {{run.detail, "signature" + std::to_string(run.number) + ".txt"}}};
            break;
        case PrintRun::Outcome::kWrongOptions:
            verdict.text = std::string(kPrintRefused) + run.detail + ")";
            verdict.command = targets.HasSettings() ? targets.PrintCommand() : "";
            break;
        case PrintRun::Outcome::kNoSettings:
            verdict.text = std::string(kPrintFails) + std::string(kPrintNoSettings) + run.detail;
            verdict.command = command;
            break;
        case PrintRun::Outcome::kNoFolder:
            verdict.text =
                std::string(kPrintFails) + std::string(kPrintNoFolder) + run.detail + std::string(kPrintQuotedHome);
            verdict.command = command;
            break;
        case PrintRun::Outcome::kOutputAway:
            verdict.text = std::string(kPrintOutputAway);
            verdict.command = command;
            break;
        case PrintRun::Outcome::kUnjudged:
            verdict.text = std::string(kPrintUnjudged) + run.detail;
            break;
        case PrintRun::Outcome::kWorkingFolder:
            verdict.text = std::string(kPrintElsewhere);
            verdict.command = command;
            break;
        case PrintRun::Outcome::kOtherFolder:
            verdict.text = std::string(kPrintOtherFolder) + run.detail;
            verdict.command = command;
            break;
        case PrintRun::Outcome::kOther:
            verdict.text = std::string(kNotTarget);
            break;
    }
    return verdict;
}

}  // namespace

void ClientFindings::AddProblem(const std::string& text) {
    if (seen_.count(text)) {
        return;
    }
    if (problems.size() >= kMostListed) {
        ++problemsLeftOut;
        return;
    }
    seen_.insert(text);
    problems.push_back(text);
}

void ClientFindings::AddAccount(Account account) {
    if (accounts.size() >= kMostListed) {
        ++accountsLeftOut;
        return;
    }
    accounts.push_back(std::move(account));
}

Verdict Judge(const CheckedTargets& targets, Source source, const std::string& value) {
    if (source == Source::kCommand || source == Source::kProgram) {
        return JudgeCommand(targets, value, source == Source::kCommand);
    }
    Verdict verdict;
    if (source == Source::kFile) {
        verdict.target = targets.FileTarget(value);
    } else if (source == Source::kOutlookSet) {
        const std::string name = platform::FileNameOf(value);
        verdict.target = name.size() == value.size() ? nullptr : targets.OutlookTarget(platform::FolderOf(value), name);
    }
    verdict.right = verdict.target != nullptr;
    verdict.text = verdict.right                     ? std::string(kIsTarget) + verdict.target->key
                   : source == Source::kUnplacedFile ? std::string(kCannotPlace)
                                                     : std::string(kNotTarget);
    return verdict;
}

namespace {

// What an iconv does to what the launcher prints (printed: its charset as NormalCharset gives it, empty where it
// prints only ASCII or a charset the check does not follow): the note where the client then gets other letters than
// the signature's; empty where none is needed. iconv without -f or -t takes the locale's charset, unknown here.
std::string ConvertedNote(const IconvOptions& iconv, const std::string& printed) {
    if (printed.empty()) {
        return "";
    }
    if (!iconv.from.empty() && iconv.from != printed) {
        if (printed == "UTF8") {
            return std::string(kConvertedAgain) + iconv.fromAsGiven + std::string(kConvertedAgainEnd);
        }
        // glibc's iconv ends at the first byte it cannot read (with -c or //IGNORE it leaves each out).
        return std::string(kConvertedAgain) + iconv.fromAsGiven +
               (iconv.from == "UTF8" ? std::string(iconv.dropsInvalid ? kConvertedNotUtf8Dropped : kConvertedNotUtf8Cut)
                                     : std::string(kConvertedNotWindows1252));
    }
    if (!iconv.to.empty() && iconv.to != "UTF8") {
        return std::string(kConvertedTo) + iconv.toAsGiven + std::string(kConvertedToEnd);
    }
    return "";
}

}  // namespace

std::string Utf8Note(const Verdict& verdict) {
    if (!verdict.right || !verdict.target || verdict.target->kind != CheckedTargetKind::kPlainText ||
        verdict.run.html) {
        return "";
    }
    const CheckedTarget& target = *verdict.target;
    const bool command = verdict.run.outcome == PrintRun::Outcome::kThisFolder;
    // A plain --print leaves the primary target's charset key alone: the settings file's bytes as they stand.
    const engine::TextCharset charset =
        command && verdict.run.number == 0 ? engine::TextCharset::kUnchanged : target.charset;
    const bool beyondAscii = target.letters != SettingsLetters::kAscii;
    const bool windows1252 =
        (charset == engine::TextCharset::kUnchanged && target.letters == SettingsLetters::kWindows1252) ||
        (charset == engine::TextCharset::kAnsi && beyondAscii);
    const bool utf8 = charset == engine::TextCharset::kUtf8Bom ||
                      ((charset == engine::TextCharset::kUnchanged || charset == engine::TextCharset::kUtf8) &&
                       target.letters == SettingsLetters::kUtf8);
    if (verdict.run.converted) {
        return ConvertedNote(verdict.run.iconv, utf8 ? "UTF8" : windows1252 ? "CP1252" : "");
    }
    if (charset == engine::TextCharset::kUtf8Bom) {
        return std::string(kByteOrderMark) + target.otherCharset + std::string(kByteOrderMarkMiddle) +
               (target.ownSeparator ? std::string(kByteOrderMarkSeparator) : "") + std::string(kByteOrderMarkEnd);
    }
    if (windows1252 && charset == engine::TextCharset::kUnchanged) {
        return std::string(kRawWindows1252) +
               (command ? std::string(kRawWindows1252Command)
                        : target.key.substr(0, target.key.size() - 4) + "Charset=utf-8") +
               std::string(kRawWindows1252End);
    }
    if (target.otherCharset.empty() || (charset == engine::TextCharset::kAnsi && !beyondAscii)) {
        return "";
    }
    return std::string(kNotUtf8) + target.otherCharset + std::string(kNotUtf8End);
}

std::string WantedFile(const CheckedTargets& targets, CheckedTargetKind kind) {
    const CheckedTarget* preferred = targets.Preferred(kind);
    return preferred ? preferred->path : "";
}

std::string FileCut(const std::string& path) {
    return path + ": " + std::string(kFileCut) + std::to_string(kMostBytes) + std::string(kFileCutEnd);
}

std::string CannotRead(const std::string& path, unsigned long error) {
    if (platform::IsSpecialFile(path)) {
        return path + ": " + std::string(kSpecialFile);
    }
    if (error == platform::kFileNotFound || error == platform::kPathNotFound) {
        return path + ": " + std::string(kNotThere);
    }
    // Windows' own messages speak of its error numbers; elsewhere the system's words say what failed.
    const std::string reason = platform::PathSeparator() == '\\'
                                   ? std::string(kWindowsError) + std::to_string(error)
                                   : platform::ErrorText(static_cast<platform::ErrorNumber>(error));
    return path + ": " + std::string(kCannotRead) + reason + std::string(kCannotReadEnd);
}

std::string SeparatorAddedBy(const std::vector<ClientFindings>& clients) {
    // What each adds unless told not to, seen in the messages they make: mutt's sig_dashes, Thunderbird's
    // suppress_sigsep, Claws Mail's signature_separator; aerc adds none, and Evolution's and Outlook's are not
    // known to the check.
    constexpr std::string_view kAdding[] = {kMutt, kNeomutt, kThunderbird, kClaws};
    constexpr std::string_view kToldNot[] = {kNoSeparator, kSuppressedSeparator, kClawsNoSeparator};
    std::string names;
    for (const ClientFindings& client : clients) {
        if (!client.found || client.accounts.empty()) {
            continue;
        }
        if (std::find(std::begin(kAdding), std::end(kAdding), client.client) == std::end(kAdding)) {
            return "";
        }
        for (const Account& account : client.accounts) {
            for (const std::string& note : account.notes) {
                if (std::find(std::begin(kToldNot), std::end(kToldNot), note) != std::end(kToldNot)) {
                    return "";
                }
            }
        }
        names += (names.empty() ? "" : ", ") + client.client;
    }
    return names;
}

std::string Printable(const std::string& text) {
    // What a client's file holds reaches a terminal: a control character (C0, DEL, and C1 as UTF-8 writes it) as
    // it stands would be obeyed, not shown.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c1 = c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9f;
        if (c < 0x20 || c == 0x7f || c1) {
            const auto code = c1 ? static_cast<unsigned char>(text[++i]) : c;
            shown += std::string(c1 ? "\\u00" : "\\x") + kHex[code >> 4] + kHex[code & 15];
        } else {
            shown += text[i];
        }
    }
    return shown;
}

std::string BuildReport(const std::vector<ClientFindings>& clients, const CheckedTargets& targets,
                        const engine::TRotatorSettings& settings, bool rotatorRuns, std::size_t& findings) {
    std::string report(kHeading);
    findings = 0;
    auto line = [&report](const std::string& indent, const std::string& text) {
        report += "\r" + indent + Printable(text);
    };
    if (!targets.HasSettings()) {
        line("", std::string(kNoSettingsFile));
    } else if (targets.Files().empty()) {
        line("", std::string(kNoTargets));
    }
    for (const ClientFindings& client : clients) {
        if (!client.found && client.problems.empty()) {
            line("", client.client + std::string(kNothingFound));
            continue;
        }
        line("", client.client + (client.place.empty() ? "" : " (" + client.place + ")") + ":");
        for (const std::string& problem : client.problems) {
            line("  ", problem);
            ++findings;
        }
        if (client.budget.Spent()) {
            line("  ", client.budget.Why());
            ++findings;
        }
        if (client.problemsLeftOut) {
            line("  ", std::string(kMoreProblems) + std::to_string(client.problemsLeftOut));
        }
        if (client.found && client.accounts.empty()) {
            line("  ", std::string(kNoIdentities));
        }
        for (const Account& account : client.accounts) {
            const Verdict verdict = Judge(targets, account.source, account.value);
            line("  ", account.name + ": " + Described(account) + verdict.text);
            findings += !verdict.right || !account.notes.empty() || !account.change.empty() ? 1 : 0;
            for (const std::string& note : account.notes) {
                line("    ", note);
            }
            // What the launcher and the rotator have not written yet the client finds nothing in: no finding,
            // the first write mends it.
            if (verdict.right && account.source == Source::kFile && !platform::FileExists(account.value)) {
                line("    ", std::string(kNotWrittenYet));
            }
            if (!account.change.empty() && client.ChangesSaid()) {
                line("    ", std::string(kChange) + account.change);
            }
            if (verdict.right) {
                line("    ", Freshness(account.source, settings, rotatorRuns));
            }
        }
        if (client.accountsLeftOut) {
            line("  ", std::string(kMoreAccounts) + std::to_string(client.accountsLeftOut));
        }
    }
    return report;
}

}  // namespace mailcheck
