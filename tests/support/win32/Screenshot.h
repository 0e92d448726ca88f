// Pictures of what is on the screen, as PNG files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace testing_support {

// A PNG file of width x height pixels from rows of red, green and blue bytes, top row first; stored (not
// compressed), which any reader of PNG takes.
std::string EncodePng(std::uint32_t width, std::uint32_t height, const std::string& rgbRows);

// Copies that area of the screen into a PNG file at path; false when it could not be read or written.
bool SaveScreenArea(const RECT& area, const std::string& path);

}  // namespace testing_support
