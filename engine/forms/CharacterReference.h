// HTML's character references as a reader resolves them: in shown text and in attribute values alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The letter a character reference names at html[at] ("&amp;", "&#233;", "&#xE9;") appended to out in UTF-8, and
// the reference's length; 0 where none begins there.
std::size_t AppendReference(std::string_view html, std::size_t at, std::string& out);

// text with each of its character references resolved, its other bytes as they are.
std::string WithReferencesResolved(std::string_view text);

}  // namespace engine
