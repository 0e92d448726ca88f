// Every text of the launcher's setup of the mail clients and of its undoing.
#pragma once

#include <string_view>

namespace mailsetup {

// The lines that mark the setup's own block in a file of lines (after the file's comment sign and a blank).
constexpr std::string_view kBlockBegin = "Orvo95 launcher --setup: begin (launcher --undo-setup takes this back)";
constexpr std::string_view kBlockEnd = "Orvo95 launcher --setup: end";
// What the setup did, kept in the settings folder for --undo-setup.
constexpr std::string_view kRecordName = "OrvoSetup.txt";
// A dated copy of a file as it was before the setup, beside it: FILE.orvo95-YYYYMMDD-HHMMSS.
constexpr std::string_view kBackupInfix = ".orvo95-";

constexpr std::string_view kSetupHeading = "Setting up the mail clients for ";
constexpr std::string_view kNothingToChange = "nothing for the setup to change";
constexpr std::string_view kWhy = "    why: ";
constexpr std::string_view kAsk = "Make these changes to ";
constexpr std::string_view kAskEnd = "? [y/N] ";
constexpr std::string_view kLeft = "  left as it is";
constexpr std::string_view kChanged = "  changed: ";
constexpr std::string_view kBackupOf = " (as it was: ";
constexpr std::string_view kBackupOfEnd = ")";
constexpr std::string_view kCreated = " (not there before)";
constexpr std::string_view kAlreadySo = "  already so: ";
constexpr std::string_view kAllAlreadySo = "  already so";
constexpr std::string_view kNotSure =
    "  left alone: the setup is not sure how the client reads this file, so change it by hand as the check says: ";
constexpr std::string_view kCannotWrite = "  cannot be changed (";
constexpr std::string_view kCannotWriteEnd = "): ";
constexpr std::string_view kFolderInTheWay = "  cannot be changed: a folder of that name is in the way: ";
constexpr std::string_view kHardLinked =
    "  left alone: this file has other names (hard links), and the setup replaces a file whole, which would part it "
    "from them; change it by hand as the check says: ";
constexpr std::string_view kThunderbirdRuns =
    "  Thunderbird is running with this profile (its lock is there): close Thunderbird first, then run the setup "
    "again; nothing changed in ";
constexpr std::string_view kThunderbirdRunsUndo =
    "Thunderbird is running with this profile (its lock is there): close Thunderbird first, then run "
    "--undo-setup again; nothing put back in ";
constexpr std::string_view kClawsRuns =
    "  Claws Mail is running with these settings: close Claws Mail first, then run the setup "
    "again; nothing changed in ";
constexpr std::string_view kOutlookRuns =
    "  Outlook is running, and it reads its accounts' signatures when it starts and writes them back: close Outlook "
    "first, then run the setup again; nothing changed in ";
constexpr std::string_view kNoTerminal =
    "Nothing was changed: the setup asks before it changes a mail client's settings. To make them, run it in a "
    "terminal, or with --yes to make every change listed above: ";
constexpr std::string_view kNoSettings = "no settings file to set the mail clients up for: ";
constexpr std::string_view kByHand = "    the setup cannot make this change: make it by hand as the check says";
constexpr std::string_view kAfterHeading = "The check after the setup:";

constexpr std::string_view kNothingToUndo = "no setup to undo: there is no ";
constexpr std::string_view kRestored = "put back as it was: ";
constexpr std::string_view kValuesBack = "the setup's preferences taken back out of ";
constexpr std::string_view kNoValues = "none of the setup's preferences to take out of ";
constexpr std::string_view kBlockGone =
    "the setup's block is no longer in user.js, so its preferences cannot be told from the user's own: left as it "
    "is: ";
constexpr std::string_view kCopyStays = "its copy as it was cannot be removed (";
constexpr std::string_view kRemoved = "removed, as it was not there before: ";
constexpr std::string_view kChangedSince = "changed since the setup, so left as it is: ";
constexpr std::string_view kChangedSinceEnd = " (as it was before the setup: ";
constexpr std::string_view kKeptTogether = "left as it is, with the file changed since the setup that names it: ";
constexpr std::string_view kBrokenRecord = "the setup's record cannot be read, so nothing is undone: ";

// The rotators' window of the mail clients, and the first start's offer of it. UTF-8 (the menu item's ellipsis).
constexpr std::string_view kMailClientsItem = "Mail clients\xE2\x80\xA6";
constexpr std::string_view kWindowCaption = "Orvo95+ mail clients";
constexpr std::string_view kWindowIntro =
    "Which signature each identity of your mail clients takes. Apply makes the change the check proposes, as the "
    "launcher's --setup does, and keeps a copy of the file as it was; Undo puts back what the setup changed.";
constexpr std::string_view kChecking = "Reading the mail clients' settings\xE2\x80\xA6";
constexpr std::string_view kItemTakes = ": takes ";
constexpr std::string_view kItemChange = "The change: ";
constexpr std::string_view kApplyButton = "Apply";
constexpr std::string_view kNothingToApply = "Every identity found takes this folder's signatures: nothing to apply.";
constexpr std::string_view kUndoItem = "The setup changed these files of ";
constexpr std::string_view kUndoButton = "Undo";
constexpr std::string_view kOutcomeLabel = "What the &last step did:";
constexpr std::string_view kReportLabel = "The whole &check, as the launcher's --check writes it:";
constexpr std::string_view kCloseButton = "Close";
constexpr std::string_view kOfferTitle = "Orvo95+ can set up your mail clients";
constexpr std::string_view kOfferBody =
    "Some identities of your mail clients do not take this folder's signatures yet. Choose \"Mail "
    "clients\xE2\x80\xA6\" "
    "in the tray icon's menu to see them and set them up.";
constexpr std::string_view kOfferAction = "Set up the mail clients";

}  // namespace mailsetup
