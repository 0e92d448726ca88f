// Gathering the letters of the drawn signatures for the charsets' check.
#include "engine/DrawnLetters.h"

#include "engine/EntryAttributes.h"
#include "engine/Letters.h"
#include "platform/Utf8.h"

namespace engine {
namespace {

void AddOnce(std::u32string& letters, std::set<char32_t>& seen, std::u32string_view more) {
    for (const char32_t letter : more) {
        if (seen.insert(letter).second) {
            letters += letter;
        }
    }
}

}  // namespace

void DrawnLetters::Texts::Add(std::string_view line) {
    const std::string text = std::string(line) + '\n';
    for (const unsigned char byte : text) {
        if (!bytesSeen[byte]) {
            bytesSeen[byte] = true;
            bytesInOrder += static_cast<char>(byte);
        }
    }
    utf8 = utf8 && platform::IsUtf8(line);
    if (utf8) {
        AddOnce(lettersInOrder, lettersSeen, LettersOf(text, TextDecoding::kUtf8));
    } else {
        lettersSeen.clear();
        lettersInOrder.clear();
    }
}

void DrawnLetters::Texts::Merge(const Texts& other) {
    for (const char byte : other.bytesInOrder) {
        if (!bytesSeen[static_cast<unsigned char>(byte)]) {
            bytesSeen[static_cast<unsigned char>(byte)] = true;
            bytesInOrder += byte;
        }
    }
    AddOnce(lettersInOrder, lettersSeen, other.lettersInOrder);
}

std::u32string DrawnLetters::Texts::Windows1252Letters() const {
    return LettersOf(bytesInOrder, TextDecoding::kWindows1252);
}

void DrawnLetters::AddHeaderLine(std::string_view line) { header_.Add(line); }

void DrawnLetters::AddEntryLine(std::string_view line) { entry_.Add(line); }

void DrawnLetters::EndEntry(int target) {
    EntryTexts& kept = entries_[target];
    if (entry_.utf8) {
        kept.anyUtf8 = true;
        kept.utf8.Merge(entry_);
    } else {
        kept.anyOther = true;
        kept.other.Merge(entry_);
    }
    entry_ = Texts();
}

std::u32string DrawnLetters::LettersFor(int number, bool drawActive) const {
    std::u32string letters;
    std::set<char32_t> seen;
    bool drawn = false;
    for (const auto& [target, kept] : entries_) {
        if (drawActive && target != kEveryTarget && target != number) {
            continue;
        }
        drawn = true;
        if (header_.utf8 && kept.anyUtf8) {
            AddOnce(letters, seen, header_.lettersInOrder);
            AddOnce(letters, seen, kept.utf8.lettersInOrder);
        }
        if (kept.anyOther || (!header_.utf8 && kept.anyUtf8)) {
            AddOnce(letters, seen, header_.Windows1252Letters());
        }
        if (kept.anyOther) {
            AddOnce(letters, seen, kept.other.Windows1252Letters());
        }
        if (!header_.utf8 && kept.anyUtf8) {
            AddOnce(letters, seen, kept.utf8.Windows1252Letters());
        }
    }
    if (!drawn) {
        AddOnce(letters, seen, header_.utf8 ? header_.lettersInOrder : header_.Windows1252Letters());
    }
    return letters;
}

}  // namespace engine
