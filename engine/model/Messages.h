// Every fixed text of the signature engine: file names, section lines, box caption and the messages of the failure
// table.
#pragma once

#include <string_view>

#include "orvo/Version.h"

namespace engine {

constexpr std::string_view kSettingsFileName = "Orvo.ini";
constexpr std::string_view kTemporaryFileName = "Orvo.tmp";
// The no-repeat draw's round, beside the settings file, with its lock and its replacement beside it.
constexpr std::string_view kDrawStateFileName = "Orvo.drw";

// The section lines of "Orvo.ini", as the line scans find them and the converter writes them.
constexpr std::string_view kFilesSection = "[Files]";
constexpr std::string_view kHeaderSection = "[Header]";
constexpr std::string_view kBodySection = "[Body]";
// The name the profile reader takes: the section line without its brackets.
constexpr std::string_view kFilesSectionName = kFilesSection.substr(1, kFilesSection.size() - 2);

constexpr std::string_view kMakerNotice = "(c) Orvo Software";
constexpr std::string_view kSupportAddress = "support@orvo95.example";
constexpr std::string_view kWarningCaptionStart = "Orvo95 " ORVO_VERSION;

constexpr std::string_view kSettingsNotFound = "Orvo.ini was not found!\rSee Orvo Help!";
constexpr std::string_view kCannotWriteSignature = "Could not write signature file!\rSee Orvo Help!";
constexpr std::string_view kSettingsUtf16 =
    "Orvo.ini is saved as Unicode (UTF-16)!\rSave it as UTF-8 or ANSI.\rSee Orvo Help!";
constexpr std::string_view kIoErrorStart = "An I/O error occured.  Error#: ";
constexpr std::string_view kIoErrorReportTo = "\rPlease report this to ";

// Refusals that name the setting (or, for a mail client that does not start, the program) they are about.
constexpr std::string_view kIsSettingsFile = " names Orvo.ini itself!\rNothing was written.";
constexpr std::string_view kTooLong = " is longer than 255 characters!\rIt was not used.";
constexpr std::string_view kCannotStartStart = "Could not start ";
constexpr std::string_view kCannotStartEnd = "!\rCheck MailClient in Orvo.ini.";
constexpr std::string_view kStartDirectoryUnreadable =
    "The working folder cannot be read!\rStart the program in the folder that holds Orvo.ini.";
// A file written whole goes first to a file of its name with this added, beside it.
constexpr std::string_view kReplacementSuffix = ".orvo-new";
// While a set of files takes its place, each previous file keeps a second name of its name with this added.
constexpr std::string_view kPreviousSuffix = ".orvo-old";

}  // namespace engine
