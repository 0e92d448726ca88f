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
constexpr std::string_view kFromOutlookSet = "Outlook's signature ";
constexpr std::string_view kOutlookSetFiles = " (.htm, .rtf and .txt in ";
constexpr std::string_view kOutlookSetFilesEnd = ")";
constexpr std::string_view kIsTarget = ": this folder's ";
constexpr std::string_view kIsPrint = ": this folder's launcher --print";
constexpr std::string_view kNotTarget = ": none of this folder's signatures";
constexpr std::string_view kPrintElsewhere =
    ": this launcher's --print, but run in the mail client's working folder, not this one";
constexpr std::string_view kChange = "change: ";
constexpr std::string_view kNoTargets = "this folder names no signature file (SigFile to Sig9File)";

// Freshness, from whether a rotator holds this folder's lock and what the rotator's settings make it do.
constexpr std::string_view kFreshCommand = "a new signature for every message (the command runs each time)";
constexpr std::string_view kFreshAfterRead =
    "a rotator runs for this folder: a new signature after each read (RotateAfterRead=";
constexpr std::string_view kFreshAfterReadEnd = " s)";
constexpr std::string_view kFreshAuto = "a rotator runs for this folder: a new signature every ";
constexpr std::string_view kFreshAutoEnd = " minutes (Auto on)";
constexpr std::string_view kFreshManual =
    "a rotator runs for this folder with Auto off and no read trigger: a new signature only on a click in the "
    "rotator or at a start of the launcher";
constexpr std::string_view kFreshNoRotator =
    "no rotator runs for this folder: one signature per session, a new one only at the next start of the launcher";

// Thunderbird.
constexpr std::string_view kThunderbird = "Thunderbird";
constexpr std::string_view kAttachOff = "\"Attach the signature from a file\" is off";
constexpr std::string_view kHtmlByName =
    "the file's name ends in .htm or .html: Thunderbird reads this plain-text signature as HTML and runs its lines "
    "together";
constexpr std::string_view kHtmlInPlain =
    "composes plain text (compose_html false): the HTML signature loses its "
    "formatting";
constexpr std::string_view kTextInHtml =
    "composes HTML (compose_html true) with a plain-text signature, which it shows as preformatted text; this "
    "folder's HTML signature is ";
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
    "HTML and rich-text mail take NAME.htm and NAME.rtf beside it, which this folder does not write; a target "
    "outlook:NAME writes all three";
constexpr std::string_view kOutlookSetMissing = "not written yet, so Outlook does not offer it: ";
constexpr std::string_view kOutlookRoaming =
    "roaming signatures are on: Outlook may put the mailbox's signatures over the local files; "
    "DisableRoamingSignaturesTemporaryToggle=1 and DisableRoamingSignatures=1 (DWORDs) under HKEY_CURRENT_USER\\";
constexpr std::string_view kOutlookRoamingEnd = "\\Outlook\\Setup turn that off";
constexpr std::string_view kOutlookChooseStart = "in Outlook, File > Options > Mail > Signatures, for the account: ";
constexpr std::string_view kOutlookInFolder = "in Orvo.ini, ";
constexpr std::string_view kOutlookInFolderMiddle = "=outlook:NAME, which writes NAME.htm, NAME.rtf and NAME.txt in ";
constexpr std::string_view kOutlookInFolderEnd = ", then choose NAME in Outlook, File > Options > Mail > Signatures";
constexpr std::string_view kOutlookForcedTarget = "=outlook:";
constexpr std::string_view kOutlookForcedTargetMiddle = ", which writes the signature MailSettings forces in ";
constexpr std::string_view kOutlookForcedTargetEnd = " (the account's own choice is not used)";
constexpr std::string_view kOutlookNoFreeKey =
    "every key from Sig3File to Sig9File names a target already: a new outlook: target needs one of them freed";

}  // namespace mailcheck
