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
constexpr std::string_view kSettingsUtf16 =
    "Orvo.ini is saved as Unicode (UTF-16)!\rSave it as UTF-8 or ANSI.\rSee Orvo Help!";
constexpr std::string_view kIoErrorStart = "An I/O error occured.  Error#: ";
constexpr std::string_view kIoErrorReportTo = "\rPlease report this to ";

}  // namespace engine
