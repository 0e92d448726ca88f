// Every text of the settings check: what it says about each line that would surprise the user, and its report.
#pragma once

#include <string_view>

namespace engine {

constexpr std::string_view kCheckNoFile = "cannot be read (Windows error ";
constexpr std::string_view kCheckUtf16 = "is UTF-16 text; the programs read 8-bit text (ANSI or UTF-8)";
constexpr std::string_view kCheckNoFiles = "no [Files] section: every setting takes its default";
constexpr std::string_view kCheckNoHeader = "no [Header] section line: signatures carry no header text";
constexpr std::string_view kCheckNoBody = "no [Body] section line: signatures carry no entry";
constexpr std::string_view kCheckNotASection =
    " is no section line: it must stand at the very start of its line, spelled exactly so";
constexpr std::string_view kCheckHeaderOpen =
    "the header text has no closing ; line: it runs on over the [Body] line, and no entry is written";
constexpr std::string_view kCheckNoSeparator = "the header text has no \"-- \" separator line";
constexpr std::string_view kCheckSeparatorBlank = "\"--\" without its trailing blank is no signature separator";
constexpr std::string_view kCheckSigsLarger = " entries: draws beyond them give the header alone";
constexpr std::string_view kCheckSigsLargerDrawn = " entries: the draw keeps to those";
constexpr std::string_view kCheckSigsSmaller = " entries: the entries after the first ";
constexpr std::string_view kCheckSigsSmallerEnd = " are never drawn";
// The programs take the settings of a [Files] section wherever it stands; the writer copies its lines where they are.
constexpr std::string_view kCheckFilesInHeader =
    "the [Files] section stands in a header text: its settings are used, and every signature carries its lines";
constexpr std::string_view kCheckFilesInEntry = "the [Files] section stands in entry ";
constexpr std::string_view kCheckFilesInEntryEnd =
    ": its settings are used, and a signature of that entry carries its lines";
constexpr std::string_view kCheckFilesAfterEnd =
    "the [Files] section stands after the end-of-file mark (Ctrl-Z): its settings are used, though the signatures "
    "end at the mark";
constexpr std::string_view kCheckLongLine =
    " characters long: mail readers expect at most 80, and a signature keeps 81";
constexpr std::string_view kCheckLongEntry = " lines long: a signature should keep to 4 lines";
constexpr std::string_view kCheckNoFolder = " names a file in a folder that does not exist: ";
constexpr std::string_view kCheckNoMailClient = "MailClient names no file that is there: ";
constexpr std::string_view kCheckUnknownDraw = "Draw=";
constexpr std::string_view kCheckUnknownDrawEnd = " is not known (Weighted or Shuffle): today's draw is used";
constexpr std::string_view kCheckAttributeUnused = " has no effect without a Draw key in [Files]";
constexpr std::string_view kCheckUnknownAttribute = "unknown attribute ";
constexpr std::string_view kCheckAttributeStart = "attribute ";
constexpr std::string_view kCheckAttributeValue = " has a value that is not understood";
constexpr std::string_view kCheckAttributeNoEntry = "attributes on the last ; line belong to no entry";
// Only where a line feed alone ends no line (Windows).
constexpr std::string_view kCheckLoneLineFeed =
    "a line feed without a carriage return does not end a line (Unix line ends?)";
constexpr std::string_view kCheckMixedEnds = "this line ends in ";
constexpr std::string_view kCheckMixedEndsMiddle = ", earlier lines in ";
constexpr std::string_view kCheckInvalidUtf8 = "not valid UTF-8, as the rest of the file is";
constexpr std::string_view kCheckInvalidAnsi = "holds byte ";
constexpr std::string_view kCheckInvalidAnsiEnd = ", which is no character of Windows-1252 and not UTF-8";
constexpr std::string_view kCheckNothingFound = ": nothing to report";
// The newer targets: their sets, their folders, their templates and their charsets.
constexpr std::string_view kCheckNoTargetStart = " names target ";
constexpr std::string_view kCheckNoTargetEnd = ", which is not set: this entry is never drawn";
constexpr std::string_view kCheckNoEntryForTarget = " has no entry it may receive: every entry is for another target";
constexpr std::string_view kCheckNoSignaturesFolder = ": Outlook's Signatures folder does not exist: ";
constexpr std::string_view kCheckNoSignaturesFolderEnd = " (start Outlook once, or name the folder after outlook:)";
constexpr std::string_view kCheckIsSettingsFile =
    " names Orvo.ini itself, which no signature may replace: nothing is written";
constexpr std::string_view kCheckMissingImage = " names an image that is not there: ";
constexpr std::string_view kCheckMoreMissingImages = " names ";
constexpr std::string_view kCheckMoreMissingImagesEnd = " more images that are not there";
constexpr std::string_view kCheckUnknownCharset =
    " names no charset (utf-8, utf-8-bom, utf-16 or ansi): the settings file's own bytes are written";
constexpr std::string_view kCheckCharsetLoses = " cannot hold these letters of the texts, which are written as ?: ";
constexpr std::string_view kCheckCharsetLosesMore = " and ";
constexpr std::string_view kCheckCharsetLosesMoreEnd = " more";
// After so many findings of one kind in a file, the rest are counted.
constexpr std::string_view kCheckMoreLikeIt = "and ";
constexpr std::string_view kCheckMoreLikeItEnd = " more like the one before";

}  // namespace engine
