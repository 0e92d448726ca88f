// Every text of the mail clients' part of the check: what it says each identity takes its signature from, whether
// that is one of this folder's signatures, the change that would make it so, and how fresh the signature will be.
#pragma once

#include <string_view>

namespace mailcheck {

constexpr std::string_view kHeading = "Mail clients:";
constexpr std::string_view kNothingFound = ": no settings found";
constexpr std::string_view kCannotRead = "cannot be read (Windows error ";
constexpr std::string_view kCannotReadEnd = ")";
constexpr std::string_view kNoIdentities = "no identity or account found";

constexpr std::string_view kFromFile = "the file ";
constexpr std::string_view kFromCommand = "the command ";
constexpr std::string_view kFromNothing = "no signature";
constexpr std::string_view kIsTarget = ": this folder's ";
constexpr std::string_view kIsPrint = ": this folder's launcher --print";
constexpr std::string_view kNotTarget = ": none of this folder's signatures";
constexpr std::string_view kPrintElsewhere =
    ": this launcher's --print, but run in the mail client's working folder, not this one";
constexpr std::string_view kChange = "change: ";
constexpr std::string_view kNoTargets = "this folder names no signature file (SigFile, Sig2File)";

// Freshness, from the rotator's settings: the launcher cannot tell whether a rotator is running.
constexpr std::string_view kFreshCommand = "a new signature for every message (the command runs each time)";
constexpr std::string_view kFreshAfterRead = "a new signature after each read while the rotator runs (RotateAfterRead=";
constexpr std::string_view kFreshAfterReadEnd = " s); without it, one per start of the launcher";
constexpr std::string_view kFreshAuto = "a new signature every ";
constexpr std::string_view kFreshAutoEnd =
    " minutes while the rotator runs with Auto on; without it, one per start of the launcher";
constexpr std::string_view kFreshManual =
    "Auto=0 and no RotateAfterRead: a new signature only at a start of the launcher or on a click in the rotator";

// Thunderbird.
constexpr std::string_view kThunderbird = "Thunderbird";
constexpr std::string_view kAttachOff = "\"Attach the signature from a file\" is off";
constexpr std::string_view kHtmlByName =
    "the file's name ends in .htm or .html: Thunderbird reads this plain-text signature as HTML and runs its lines "
    "together";
constexpr std::string_view kHtmlInPlain =
    "composes plain text (compose_html false): the HTML signature loses its "
    "formatting";
constexpr std::string_view kSuppressedSeparator =
    "suppress_sigsep is on and the signature holds no \"-- \" line: the mail carries no separator";
constexpr std::string_view kSigOnTop = "sig_bottom is off: in replies the signature stands above the quoted text";
constexpr std::string_view kUnreadablePrefLines =
    "lines that are no preference, skipped as Thunderbird skips them; "
    "the first: line ";
constexpr std::string_view kFileCut = "longer than the check reads (";
constexpr std::string_view kFileCutEnd = " bytes): the rest is not looked at";
constexpr std::string_view kThunderbirdWhere = "in the profile's user.js, with Thunderbird closed: ";

// mutt, neomutt.
constexpr std::string_view kMutt = "mutt";
constexpr std::string_view kNeomutt = "neomutt";
constexpr std::string_view kDefaultSignature = "signature";
constexpr std::string_view kTwoSeparators =
    "sig_dashes is on and the signature holds its own \"-- \" line: the mail gets two separator lines";
constexpr std::string_view kNoSeparator =
    "sig_dashes is off and the signature holds no \"-- \" line: the mail "
    "carries no separator";
constexpr std::string_view kSourceTooDeep = "source nested deeper than 16 files, or in a loop: not followed: ";
constexpr std::string_view kSourceCommand = "source from a command is not run by the check: ";
constexpr std::string_view kBacktick = "a value from a backtick command is not run by the check: ";
constexpr std::string_view kMuttWhere = "in ";

// aerc.
constexpr std::string_view kAerc = "aerc";
constexpr std::string_view kAercWhere = "in accounts.conf, section [";

// Evolution.
constexpr std::string_view kEvolution = "Evolution";
constexpr std::string_view kEvolutionNoFile = "its signature file is not there: ";
constexpr std::string_view kEvolutionWhere = "with Evolution closed, make the signature file a link: ln -sf ";

// Claws Mail.
constexpr std::string_view kClaws = "Claws Mail";
constexpr std::string_view kClawsAutoOff = "auto_signature is off: the signature is only inserted by hand";
constexpr std::string_view kClawsInline = "the signature is text kept in accountrc (signature_type=2)";
constexpr std::string_view kClawsWhere = "in accountrc, with Claws Mail closed, section [";

// Outlook.
constexpr std::string_view kOutlook = "Outlook";
constexpr std::string_view kOutlookVersion = "Outlook ";
constexpr std::string_view kOutlookNew = " (new mail)";
constexpr std::string_view kOutlookReply = " (replies and forwards)";
constexpr std::string_view kOutlookForced = "MailSettings forces this signature for every account (";
constexpr std::string_view kOutlookForcedEnd = "): the account's own choice is not used";
constexpr std::string_view kOutlookOtherKinds =
    "HTML and rich-text mail take NAME.htm and NAME.rtf beside it, which this folder does not write";
constexpr std::string_view kOutlookRoaming =
    "roaming signatures are on: Outlook may put the mailbox's signatures over the local files; "
    "DisableRoamingSignaturesTemporaryToggle=1 (DWORD) under HKEY_CURRENT_USER\\";
constexpr std::string_view kOutlookRoamingEnd = " turns that off";
constexpr std::string_view kOutlookChooseStart = "in Outlook, File > Options > Mail > Signatures, for the account: ";
constexpr std::string_view kOutlookInFolder = "in Orvo.ini, ";
constexpr std::string_view kOutlookInFolderMiddle = "= a .txt file in ";
constexpr std::string_view kOutlookInFolderEnd = ", then choose it in Outlook, File > Options > Mail > Signatures";

}  // namespace mailcheck
