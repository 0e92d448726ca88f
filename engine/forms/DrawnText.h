// A drawn signature's text as the forms read it: in pieces, each ending where a line ends, from memory or again
// from the settings file, so that a header as long as the file is never held whole.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/forms/Letters.h"

namespace engine {

using PieceSink = std::function<void(std::string_view piece)>;
// Gives each piece of a text to sink, in order; false where reading it failed.
using TextReplay = std::function<bool(const PieceSink& sink)>;

// What a form must know of a text before its first byte, from one pass over it.
struct TextFacts {
    bool empty = true;
    bool utf8 = true;  // well-formed UTF-8
    // Every letter is in the ANSI code page, the text read in UTF-8 (where it is UTF-8) or in Windows-1252.
    bool ansiAsUtf8 = true;
    bool ansiAsWindows1252 = true;
};

class DrawnText {
public:
    explicit DrawnText(std::string text);
    explicit DrawnText(TextReplay replay);

    bool Replay(const PieceSink& sink) const;
    // From one pass, the first time they are asked for; a pass whose reading failed gives the facts of what it
    // read, and the form's own replay then fails.
    const TextFacts& Facts() const;

private:
    std::string text_;
    TextReplay replay_;
    mutable std::optional<TextFacts> facts_;
};

// The letters' ANSI bytes, each looked up in the system's converter once: a letter at a time through it costs
// more than the rest of a form together.
class AnsiLetters {
public:
    // Appends the bytes of letter in the ANSI code page to out; false, and nothing appended, where it has none.
    bool Append(std::string& out, char32_t letter);

private:
    // By letter of the Basic Multilingual Plane, in pages of 256 made when one of their letters is first asked
    // for (a text's letters lie in few): 0 not looked up, kNone, else the length in the top byte and up to three
    // bytes below it.
    using Page = std::array<std::uint32_t, 256>;
    std::vector<std::unique_ptr<Page>> pages_;
};

// Where a form's bytes go: appended to Bytes(), and handed on to spill (a file) whenever Spill finds them many, so
// that a form of any length needs a bounded buffer; without spill they stay in Bytes().
class FormOutput {
public:
    FormOutput() = default;
    explicit FormOutput(std::function<void(std::string_view bytes)> spill) : spill_(std::move(spill)) {}

    std::string& Bytes() { return bytes_; }
    void Spill(bool all = false);

private:
    std::string bytes_;
    std::function<void(std::string_view bytes)> spill_;
};

// The one decoding of the texts of a drawn signature together.
TextDecoding DecodingOf(const DrawnText& first, const DrawnText& second);

}  // namespace engine
