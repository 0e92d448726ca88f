// Every fixed text of the signature engine: file names, box caption and the messages of the failure table.
#pragma once

#include <string_view>

namespace engine {

constexpr std::string_view kSettingsFileName = "Orvo.ini";
constexpr std::string_view kTemporaryFileName = "Orvo.tmp";

constexpr std::string_view kMakerNotice = "(c) Orvo Software";
constexpr std::string_view kSupportAddress = "support@orvo95.example";
constexpr std::string_view kWarningCaptionStart = "Orvo95 2.1";

constexpr std::string_view kSettingsNotFound = "Orvo.ini was not found!\rSee Orvo Help!";
constexpr std::string_view kCannotWriteSignature = "Could not write signature file!\rSee Orvo Help!";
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

}  // namespace engine
