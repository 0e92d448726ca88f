// Texts from elsewhere as entries: a fortune file (texts between lines holding "%") or texts between empty lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/LineFile.h"

namespace converter {

using Text = std::vector<std::string>;

// The bytes of a file of texts up to its end: a Ctrl-Z as its last byte is the end of the file, as DOS editors
// wrote it. One before the last byte would silently drop every later text: markLine is then the line it stands on
// (from 1), and the file is not to be converted; 0 otherwise.
struct TextBytes {
    std::string_view texts;
    std::size_t markLine = 0;
};
TextBytes WithoutEndOfFileMark(std::string_view bytes);

// The texts of bytes: between lines that hold only "%" when there is such a line, else between runs of empty
// lines. Any of CR LF, LF and CR ends a line; empty lines around a text and empty texts are dropped, and so is a
// UTF-8 mark in front of the first line.
std::vector<Text> SplitTexts(std::string_view bytes);

// Writes a settings file whose entries are texts, each in its own entry, with "Sigs=0" for the count to be set
// afterwards; a text line that starts with ";", which would end its entry, gets a blank in front. Gives the count.
std::int32_t WriteImportedTexts(const std::vector<Text>& texts, engine::LineWriter& output);

}  // namespace converter
