// A signature as rich text, for Outlook's rich-text mail: the form of Outlook's own .rtf signatures.
#pragma once

#include <string>
#include <string_view>

#include "engine/forms/DrawnText.h"

namespace engine {

// header and entry (8-bit, as the settings file holds them) as an RTF document in the Windows-1252 code page: the
// RTF control characters escaped, each line a paragraph, letters of the upper half of the code page as \'hh and
// every other letter as a \uN escape with \'3f (a ?) as its substitute (N signed 16-bit, a letter beyond U+FFFF
// as its two UTF-16 units).
std::string RtfDocument(std::string_view header, std::string_view entry);

// RtfDocument of first and second, both read in decoding, written through out; false where reading one failed.
bool WriteRtfDocument(FormOutput& out, const DrawnText& first, const DrawnText& second, TextDecoding decoding);

}  // namespace engine
