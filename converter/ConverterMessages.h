// Every fixed text of the converter: file names, the lines it writes, box captions and messages.
#pragma once

#include <string_view>

namespace converter {

constexpr std::string_view kLegacyFileName = "Orvo.dat";

// Section lines go out as the engine's literals (engine/model/Messages.h), whatever follows the name in the 1.x file.
constexpr std::string_view kCommentLine = ";";
constexpr std::string_view kMailClientKey = "MailClient=";
constexpr std::string_view kSigFileKey = "SigFile=";
// Time and Auto are not taken from the 1.x file; Sigs is set once the entries are counted.
constexpr std::string_view kFixedSettings[] = {"Time=30", "Auto=1", "Sigs=0", " "};
// What the Sigs update looks for in the Files section, by the profile-string rules.
constexpr std::string_view kEntryCountKey = "Sigs";

// The import of foreign texts: its option's long name, and the header line its settings file starts with.
constexpr std::string_view kFromFortuneOption = "from-fortune";
constexpr std::string_view kImportedHeader = "-- ";

constexpr std::string_view kCaptionStart = "Orvo95 1.x to 2.0";
constexpr std::string_view kConversionComplete =
    "Conversion to 2.0 complete!\rTime Interval setting was not copied.\rUse Orvo95 Editor for modifications.";

constexpr std::string_view kLegacyNotFound =
    "Orvo.dat was not found!\rStart the converter in the folder that holds Orvo.dat.";
constexpr std::string_view kLegacyNotReadable = "Could not read Orvo.dat!";
constexpr std::string_view kTextsNotReadableStart = "Could not read ";
// A file of texts that holds none would give a settings file without entries in place of the user's own.
constexpr std::string_view kNoTextsStart = "No texts were found in ";
constexpr std::string_view kNoTextsEnd = "!\rNothing was converted.";
constexpr std::string_view kImportComplete =
    "Import complete!\rEach text is an entry of the new Orvo.ini.\rPut your name under the \"-- \" of its header.";
// A Ctrl-Z before the end of a file of texts hides every text after it from the editors that stop there.
constexpr std::string_view kEndOfFileMarkStart = " holds an end-of-file mark (Ctrl-Z) on line ";
constexpr std::string_view kEndOfFileMarkEnd = ", before its end!\rRemove it, or cut the file there.";
// "Usage: NAME [--from-fortune FILE]", NAME the name the converter was started under (orvo95-converter
// installed on Linux, converter on Windows); the help follows the usage line, and the version line is
// "NAME (Orvo95) 2.1", as the launcher's and the rotator's.
constexpr std::string_view kUsageStart = "Usage: ";
constexpr std::string_view kUsageOptions = " [--from-fortune FILE]";
constexpr std::string_view kHelp =
    "Makes Orvo.ini from the Orvo95 1.x Orvo.dat of the working folder, or from a file of texts; Orvo.ini goes\n"
    "into the folder ORVO_WINDIR names, or else into the working folder, over one already there.\n"
    "\n"
    "Options:\n"
    "  --from-fortune FILE  the texts of FILE instead, apart by lines of a lone '%' (a fortune file) or\n"
    "                       else by empty lines, each text an entry\n"
    "  -h, --help           show this help and end\n"
    "  -V, --version        show the version and end\n"
    "\n"
    "Exit status: 0 after a complete conversion, 1 after a reported failure, 2 for a wrong command line.\n";
constexpr std::string_view kVersionMiddle = " (Orvo95) ";
constexpr std::string_view kDefaultProgramName = "converter";
constexpr std::string_view kCannotCreateStart = "Could not create ";
constexpr std::string_view kCannotWriteStart = "Could not write ";
constexpr std::string_view kPathEnd = "!";
constexpr std::string_view kErrorNumberStart = "\rError#: ";
constexpr std::string_view kNothingConverted = "\rNothing was converted.";
constexpr std::string_view kNotLegacyData =
    "Orvo.dat is not a 1.x data file!\rNo settings and no signature could be read from it.\rNothing was converted.";

// The last-resort box of an error nobody handled: the kind, where it happened, then its message.
constexpr std::string_view kApplicationErrorCaption = "Application Error";
constexpr std::string_view kUnhandledErrorStart = "Exception ";
constexpr std::string_view kUnhandledErrorWhere = " in module converter.exe at 0040A1C4.\r";
constexpr std::string_view kInOutErrorKind = "EInOutError";
constexpr std::string_view kGeneralErrorKind = "Exception";
constexpr std::string_view kOutOfMemoryKind = "EOutOfMemory";
constexpr std::string_view kOutOfMemory = "Out of memory";
constexpr std::string_view kUnableToWriteSettings = "Unable to write to Orvo.ini";

}  // namespace converter
