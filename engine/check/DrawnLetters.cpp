// Gathering the letters of the drawn signatures for the charsets' check.
#include "engine/check/DrawnLetters.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/forms/Letters.h"
#include "engine/model/EntryAttributes.h"
#include "platform/Utf8.h"

namespace engine {
namespace {

// Keeps for letter the earlier of its places.
void KeepFirst(std::map<char32_t, std::uint64_t>& places, char32_t letter, std::uint64_t place) {
    const auto [at, added] = places.emplace(letter, place);
    if (!added) {
        at->second = std::min(at->second, place);
    }
}

void KeepFirst(std::map<char32_t, std::uint64_t>& places, const std::map<char32_t, std::uint64_t>& more) {
    for (const auto& [letter, place] : more) {
        KeepFirst(places, letter, place);
    }
}

}  // namespace

std::array<DrawnLetters::Place, 256> DrawnLetters::Texts::Nowhere() {
    std::array<Place, 256> places;
    places.fill(kNowhere);
    return places;
}

// A letter takes the place of its line's start and its count in the line, which keeps the file's order.
void DrawnLetters::Texts::Add(std::string_view line, Place start) {
    const std::string text = std::string(line) + '\n';
    for (std::size_t at = 0; at < text.size(); ++at) {
        Place& place = bytePlaces[static_cast<unsigned char>(text[at])];
        place = std::min(place, start + at);
    }
    utf8 = utf8 && platform::IsUtf8(line);
    if (!utf8) {
        letterPlaces.clear();
        return;
    }
    const std::u32string letters = LettersOf(text, TextDecoding::kUtf8);
    for (std::size_t at = 0; at < letters.size(); ++at) {
        KeepFirst(letterPlaces, letters[at], start + at);
    }
}

void DrawnLetters::Texts::Merge(const Texts& other) {
    for (std::size_t byte = 0; byte < bytePlaces.size(); ++byte) {
        bytePlaces[byte] = std::min(bytePlaces[byte], other.bytePlaces[byte]);
    }
    KeepFirst(letterPlaces, other.letterPlaces);
}

void DrawnLetters::Texts::AddWindows1252Letters(LetterPlaces& into) const {
    for (std::size_t byte = 0; byte < bytePlaces.size(); ++byte) {
        if (bytePlaces[byte] != kNowhere) {
            const std::string one(1, static_cast<char>(byte));
            for (const char32_t letter : LettersOf(one, TextDecoding::kWindows1252)) {
                KeepFirst(into, letter, bytePlaces[byte]);
            }
        }
    }
}

void DrawnLetters::AddHeaderLine(std::string_view line) {
    header_.Add(line, next_);
    next_ += line.size() + 1;
}

void DrawnLetters::AddEntryLine(std::string_view line) {
    entry_.Add(line, next_);
    next_ += line.size() + 1;
}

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
    LetterPlaces places;
    bool drawn = false;
    for (const auto& [target, kept] : entries_) {
        if (drawActive && target != kEveryTarget && target != number) {
            continue;
        }
        drawn = true;
        if (header_.utf8 && kept.anyUtf8) {
            KeepFirst(places, header_.letterPlaces);
            KeepFirst(places, kept.utf8.letterPlaces);
        }
        if (kept.anyOther || (!header_.utf8 && kept.anyUtf8)) {
            header_.AddWindows1252Letters(places);
        }
        if (kept.anyOther) {
            kept.other.AddWindows1252Letters(places);
        }
        if (!header_.utf8 && kept.anyUtf8) {
            kept.utf8.AddWindows1252Letters(places);
        }
    }
    if (!drawn) {
        if (header_.utf8) {
            KeepFirst(places, header_.letterPlaces);
        } else {
            header_.AddWindows1252Letters(places);
        }
    }
    std::vector<std::pair<Place, char32_t>> inOrder;
    inOrder.reserve(places.size());
    for (const auto& [letter, place] : places) {
        inOrder.emplace_back(place, letter);
    }
    std::sort(inOrder.begin(), inOrder.end());
    std::u32string letters;
    for (const auto& [place, letter] : inOrder) {
        letters += letter;
    }
    return letters;
}

}  // namespace engine
