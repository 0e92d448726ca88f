// Every text of the mail clients' part of the check: what it says each identity takes its signature from, whether
// that is one of this folder's signatures, the change that would make it so, and how fresh the signature will be.
#pragma once

#include <string_view>

namespace mailcheck {

constexpr std::string_view kHeading = "Mail clients:";
constexpr std::string_view kNothingFound = ": no settings found";
constexpr std::string_view kCannotRead = "cannot be read (";
constexpr std::string_view kWindowsError = "Windows error ";
constexpr std::string_view kCannotReadEnd = ")";
constexpr std::string_view kNotThere = "not there";
constexpr std::string_view kSpecialFile =
    "a FIFO, a device or a socket, no settings file: not read, and no change is proposed into it";
constexpr std::string_view kNoIdentities = "no identity or account found";
constexpr std::string_view kBudgetSpent = "the check stopped reading this client's files after ";
constexpr std::string_view kBudgetFiles = " files";
constexpr std::string_view kBudgetLines = " lines";
constexpr std::string_view kBudgetBytes = " MB";
constexpr std::string_view kBudgetSeconds = " seconds";
constexpr std::string_view kBudgetKept = " MB of settings kept";
constexpr std::string_view kBudgetSpentEnd = ": what comes after is not looked at";
constexpr std::string_view kMoreProblems = "more findings of this kind, not listed: ";
constexpr std::string_view kMoreAccounts = "more identities and settings, not listed: ";

constexpr std::string_view kFromFile = "the file ";
constexpr std::string_view kFromCommand = "the command ";
constexpr std::string_view kFromNothing = "no signature";
constexpr std::string_view kFromScript = "the script ";
constexpr std::string_view kScriptRuns = ", which runs ";
constexpr std::string_view kFromOutlookSet = "Outlook's signature ";
constexpr std::string_view kOutlookSetFiles = " (.htm, .rtf and .txt in ";
constexpr std::string_view kOutlookSetFilesEnd = ")";
constexpr std::string_view kIsTarget = ": this folder's ";
constexpr std::string_view kIsPrint = ": this folder's launcher --print";
constexpr std::string_view kNotTarget = ": none of this folder's signatures";
constexpr std::string_view kCannotPlace = ": the check cannot tell which file that is";
constexpr std::string_view kPrintElsewhere =
    ": this launcher's --print, but run in the mail client's working folder, not this one";
constexpr std::string_view kPrintOf = " of ";
constexpr std::string_view kOtherBuild = " (another build of the launcher than this check's: ";
constexpr std::string_view kPrintFails = ": this launcher's --print, but it fails: ";
constexpr std::string_view kPrintNoTarget = "Orvo.ini names no ";
constexpr std::string_view kPrintNoSettings = "no Orvo.ini in ";
constexpr std::string_view kPrintNoFolder = "cannot use the folder ";
constexpr std::string_view kPrintQuotedHome = " (a ~ in quotes is not the home folder to the shell)";
constexpr std::string_view kPrintOutputAway =
    ": this folder's launcher --print, but its output is sent elsewhere: the mail client does not get it";
constexpr std::string_view kShellUnfollowed =
    "a `command`, $(command), here-document, unclosed quote or option of env or command";
constexpr std::string_view kPrintUnjudged =
    ": this launcher's --print, but the check cannot judge what else the command runs, which may print too: ";
constexpr std::string_view kPrintRefused = ": this launcher, but it refuses the command line (";
constexpr std::string_view kPrintOtherFolder = ": this launcher's --print for the Orvo.ini of another folder, ";
constexpr std::string_view kSettingsWhere = "in ";
constexpr std::string_view kChange = "change: ";
constexpr std::string_view kNoTargets = "this folder names no signature file (SigFile to Sig9File)";
constexpr std::string_view kNoSettingsFile = "no settings file to hold the clients against: no change is proposed";

// The whole check: where the settings file is read from, and the first line where only the clients' part found
// something.
constexpr std::string_view kReadInstead = " is not there: the check reads the user's own settings file instead, ";
constexpr std::string_view kNoSettingsAnywhere = "not there, nor the user's own settings file ";
constexpr std::string_view kClientFindings = ": nothing to report in this file; the mail clients' part has ";
constexpr std::string_view kClientFindingsEnd = " findings";
constexpr std::string_view kSeparatorByClients =
    "the header text has no \"-- \" line, and every mail client found puts its own above the signature: ";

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

constexpr std::string_view kNotUtf8 = "this signature is written in another charset than UTF-8 (";
constexpr std::string_view kNotUtf8End =
    "), and this client sends it as UTF-8: its letters beyond ASCII arrive broken; set it to utf-8 in Orvo.ini";
constexpr std::string_view kRawWindows1252 =
    "Orvo.ini's texts are not UTF-8 (Windows-1252, as Windows saves them), and they reach this client as they stand, "
    "which sends them as UTF-8: its letters beyond ASCII arrive broken; ";
constexpr std::string_view kRawWindows1252Command = "print through | iconv -f WINDOWS-1252 -t UTF-8";
constexpr std::string_view kRawWindows1252End = ", or save Orvo.ini as UTF-8";
constexpr std::string_view kConvertedAgain = "the command has iconv read what it prints as ";
constexpr std::string_view kConvertedAgainEnd =
    ", but it prints UTF-8: each letter beyond ASCII arrives as two or three others; leave the iconv out";
constexpr std::string_view kConvertedNotUtf8Cut =
    ", but Orvo.ini's texts are Windows-1252: iconv stops at the first letter beyond ASCII, and the rest of the "
    "signature is lost; have it read WINDOWS-1252";
constexpr std::string_view kConvertedNotUtf8Dropped =
    ", but Orvo.ini's texts are Windows-1252: iconv leaves out each letter beyond ASCII; have it read WINDOWS-1252";
constexpr std::string_view kConvertedNotWindows1252 =
    ", but it prints Windows-1252 (Orvo.ini's texts): its letters beyond ASCII arrive as others or not at all; have "
    "it read WINDOWS-1252";
constexpr std::string_view kConvertedTo = "the command has iconv write ";
constexpr std::string_view kConvertedToEnd =
    ", and this client sends what it gets as UTF-8 (mutt unless its send_charset and charset both name that "
    "charset, which the check does not read): its letters beyond ASCII arrive broken; have iconv write UTF-8 "
    "(-t UTF-8)";
constexpr std::string_view kByteOrderMark = "this signature is written behind a UTF-8 byte-order mark (";
constexpr std::string_view kByteOrderMarkMiddle =
    "), which this client puts into the message as an invisible character before its first line";
constexpr std::string_view kByteOrderMarkSeparator = ", so that its \"-- \" line is no separator to mail readers";
constexpr std::string_view kByteOrderMarkEnd = "; set it to utf-8 in Orvo.ini";
constexpr std::string_view kNotWrittenYet =
    "the file is not there yet: the client gives no signature until the launcher or the rotator first writes it";
constexpr std::string_view kHtmlToPlainClient =
    "this signature is HTML, and this client puts it into the plain-text body as it is: the message shows its markup";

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
    "suppress_sigsep is on and this folder's header text holds no \"-- \" line: the mail carries no separator";
constexpr std::string_view kSigOnTop = "sig_bottom is off: in replies the signature stands above the quoted text";
constexpr std::string_view kDroppedPrefs =
    "statements with a syntax error, which Thunderbird drops up to the next \";\": ";
constexpr std::string_view kDroppedPrefsFirst = ", the first on line ";
constexpr std::string_view kLongPrefs = "statements with a string longer than the check reads (";
constexpr std::string_view kLongPrefsEnd = " MB), not read though Thunderbird takes them: ";
constexpr std::string_view kUnknownFolderKey = "sig_file-rel starts from [";
constexpr std::string_view kUnknownFolderKeyEnd =
    "], a folder the check cannot place: Thunderbird takes the file there where its directory service knows that "
    "name, else the one of sig_file";
constexpr std::string_view kFileCut = "longer than the check reads (";
constexpr std::string_view kFileCutEnd = " bytes): the rest is not looked at";
constexpr std::string_view kThunderbirdWhere = "in the profile's user.js, with Thunderbird closed: ";

// mutt, neomutt.
constexpr std::string_view kMutt = "mutt";
constexpr std::string_view kNeomutt = "neomutt";
constexpr std::string_view kDefaultSignature = "signature";
constexpr std::string_view kEveryMessage = " (of every message: ";
constexpr std::string_view kTwoSeparators =
    "sig_dashes is on and this folder's header text holds its own \"-- \" line: the mail gets two separator lines";
constexpr std::string_view kNoSeparator =
    "sig_dashes is off and this folder's header text holds no \"-- \" line: the mail carries no separator";
constexpr std::string_view kSourceTooDeep = "source nested deeper than 16 files, or in a loop: not followed: ";
constexpr std::string_view kSourceCommand = "source from a command is not run by the check: ";
constexpr std::string_view kSourceRelative =
    "source of a relative path, which mutt reads from the folder it is started in: the check reads it from the "
    "home folder: ";
constexpr std::string_view kMuttRcFolder =
    "a folder, which mutt takes for its settings file and cannot read: it starts with none of the user's settings";
constexpr std::string_view kMuttVersionUnknown =
    "no mutt on the search path tells its version, so the check reads the unversioned names: a mutt whose version "
    "(mutt -v) this name ends in reads it in their place";
constexpr std::string_view kMuttMayReadOther = "this holds only where mutt reads this file: a mutt whose version ";
constexpr std::string_view kMuttMayReadOtherEnd = " ends in reads that one instead";
constexpr std::string_view kMuttRefusesLine = "mutt refuses the rest of this line (";
constexpr std::string_view kMuttRefusesLineEnd =
    ": unknown variable), so nothing after it takes effect; a line that ends in a backslash goes on in the next";
constexpr std::string_view kBacktick = "a value from a backtick command is not run by the check: ";
constexpr std::string_view kMuttWhere = "in ";
constexpr std::string_view kInPlaceOfHook = ", in place of its ";

// aerc.
constexpr std::string_view kAerc = "aerc";
constexpr std::string_view kAercSectionAgain =
    " sections of this name: aerc takes them as one account, a key's last value over those before it";
constexpr std::string_view kAercSection = ", section [";
constexpr std::string_view kAercCannotQuote =
    "the launcher's command for this folder holds ` and \"\"\" besides # or ;, which aerc cannot read back whole: no "
    "change is proposed";

// Evolution.
constexpr std::string_view kEvolution = "Evolution";
constexpr std::string_view kEvolutionNoFile = "its signature file is not there: ";
constexpr std::string_view kEvolutionTextAsHtml =
    "Evolution takes what a script prints as HTML: a text signature runs together on one line";
constexpr std::string_view kEvolutionScript = "save as ";
constexpr std::string_view kEvolutionScriptMiddle = " (executable) the two lines ";
constexpr std::string_view kEvolutionChoose =
    ", then add it in Evolution (Edit, Preferences, Composer Preferences, Signatures, Add Script) and choose it for "
    "this identity";

// Claws Mail.
constexpr std::string_view kClaws = "Claws Mail";
constexpr std::string_view kClawsAutoOff = "auto_signature is off: the signature is only inserted by hand";
constexpr std::string_view kClawsNoHome =
    "Claws Mail does not put the home folder for the \"~\" of a signature file: it finds no file and gives no "
    "signature; written out, the path is ";
constexpr std::string_view kClawsInline = "the signature is text kept in accountrc (signature_type=2)";
constexpr std::string_view kClawsWhere = ", with Claws Mail closed, section [";
constexpr std::string_view kClawsTwoSeparators =
    "signature_separator is set and this folder's header text holds its own \"-- \" line: the mail gets two "
    "separator lines";
constexpr std::string_view kClawsNoSeparator =
    "signature_separator is empty and this folder's header text holds no \"-- \" line: the mail carries no "
    "separator";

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
constexpr std::string_view kOutlookForcedTarget = "=outlook:";
constexpr std::string_view kOutlookInFolderMiddle = ", which writes its .htm, .rtf and .txt in ";
constexpr std::string_view kOutlookInFolderEnd =
    ", then choose it in Outlook, File > Options > Mail > Signatures, for the account: ";
// The name of a new outlook: target, with a number after it where a set of that name is there already.
constexpr std::string_view kOutlookNewSetName = "Orvo";
constexpr std::string_view kOutlookForcedTargetMiddle = ", which writes the signature MailSettings forces in ";
constexpr std::string_view kOutlookForcedTargetEnd = " (the account's own choice is not used)";
constexpr std::string_view kOutlookNoFreeKey =
    "every key from Sig3File to Sig9File names a target already: a new outlook: target needs one of them freed";

}  // namespace mailcheck
