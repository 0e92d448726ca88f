// The drawn texts in pieces, what one pass over them finds, and the buffered output the forms write through.
#include "engine/forms/DrawnText.h"

#include "platform/AnsiCodePage.h"
#include "platform/Utf8.h"

namespace engine {
namespace {

constexpr std::uint32_t kNoBytes = 0xFFFFFFFF;
// A form's bytes are handed on in pieces of about this size.
constexpr std::size_t kSpillBytes = 64 * 1024;

bool AllInAnsi(AnsiLetters& ansi, std::u32string_view letters) {
    std::string scratch;
    for (const char32_t letter : letters) {
        if (letter >= 0x80 && !ansi.Append(scratch, letter)) {
            return false;
        }
        scratch.clear();
    }
    return true;
}

}  // namespace

DrawnText::DrawnText(std::string text) : text_(std::move(text)) {}

DrawnText::DrawnText(TextReplay replay) : replay_(std::move(replay)) {}

bool DrawnText::Replay(const PieceSink& sink) const {
    if (replay_) {
        return replay_(sink);
    }
    if (!text_.empty()) {
        sink(text_);
    }
    return true;
}

const TextFacts& DrawnText::Facts() const {
    if (facts_) {
        return *facts_;
    }
    TextFacts facts;
    AnsiLetters ansi;
    std::u32string letters;
    Replay([&](std::string_view piece) {
        facts.empty = facts.empty && piece.empty();
        if (IsAscii(piece)) {
            return;
        }
        facts.utf8 = facts.utf8 && platform::IsUtf8(piece);
        if (facts.utf8 && facts.ansiAsUtf8) {
            letters.clear();
            AppendLetters(letters, piece, TextDecoding::kUtf8);
            facts.ansiAsUtf8 = AllInAnsi(ansi, letters);
        }
        if (facts.ansiAsWindows1252) {
            letters.clear();
            AppendLetters(letters, piece, TextDecoding::kWindows1252);
            facts.ansiAsWindows1252 = AllInAnsi(ansi, letters);
        }
    });
    facts_ = facts;
    return *facts_;
}

bool AnsiLetters::Append(std::string& out, char32_t letter) {
    if (letter >= 0x10000) {
        const std::optional<std::string> bytes = platform::AnsiBytesOf(letter);
        out += bytes.value_or("");
        return bytes.has_value();
    }
    // Every ANSI code page holds ASCII as its own bytes.
    if (letter < 0x80) {
        out += static_cast<char>(letter);
        return true;
    }
    if (pages_.empty()) {
        pages_.resize(0x100);
    }
    std::unique_ptr<Page>& page = pages_[letter >> 8];
    if (!page) {
        page = std::make_unique<Page>();
    }
    std::uint32_t& known = (*page)[letter & 0xFF];
    if (known == 0) {
        const std::optional<std::string> bytes = platform::AnsiBytesOf(letter);
        if (!bytes) {
            known = kNoBytes;
        } else if (bytes->size() <= 3 && !bytes->empty()) {
            known = static_cast<std::uint32_t>(bytes->size()) << 24;
            for (std::size_t i = 0; i < bytes->size(); ++i) {
                known |= std::uint32_t{static_cast<unsigned char>((*bytes)[i])} << (8 * i);
            }
        } else {
            out += *bytes;
            return true;
        }
    }
    if (known == kNoBytes) {
        return false;
    }
    for (std::uint32_t i = 0; i < known >> 24; ++i) {
        out += static_cast<char>((known >> (8 * i)) & 0xFF);
    }
    return true;
}

void FormOutput::Spill(bool all) {
    if (spill_ && (all || bytes_.size() >= kSpillBytes) && !bytes_.empty()) {
        spill_(bytes_);
        bytes_.clear();
    }
}

TextDecoding DecodingOf(const DrawnText& first, const DrawnText& second) {
    return first.Facts().utf8 && second.Facts().utf8 ? TextDecoding::kUtf8 : TextDecoding::kWindows1252;
}

}  // namespace engine
