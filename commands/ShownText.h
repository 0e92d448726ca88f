// The text a reader sees in a written signature of each kind, for the viewer: a text file's letters whatever its
// charset, an HTML document's or an RTF document's text without its markup. Letters come back in UTF-8, line
// ends as "\n".
#pragma once

#include <string>
#include <string_view>

namespace commands {

// A text file: UTF-16 behind its mark as its letters, other bytes as UTF-8 where they are, else Windows-1252.
std::string ShownPlainText(std::string_view bytes);

// An HTML document's body as a browser lays it out, roughly: markup gone, a line end for <br> and after each
// block, character references resolved, blanks of the source folded.
std::string ShownHtmlText(std::string_view html);

// An RTF document's text: groups of destinations (fonts, colours, pictures) left out, \par a line end, \'hh a
// letter of the document's code page (Windows-1252), \uN a letter.
std::string ShownRtfText(std::string_view rtf);

}  // namespace commands
