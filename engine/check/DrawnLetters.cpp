// Gathering the letters of the drawn signatures for the charsets' check.
#include "engine/check/DrawnLetters.h"

#include <algorithm>
#include <bit>
#include <string>

#include "engine/forms/Letters.h"
#include "engine/model/EntryAttributes.h"
#include "platform/Utf8.h"

namespace engine {
namespace {

// A letter the ANSI code page has no bytes for: only those does a charset key lose.
bool Lost(char32_t letter, AnsiLetters& ansi) {
    std::string scratch;
    return letter >= 0x80 && !ansi.Append(scratch, letter);
}

}  // namespace

bool LetterSet::Has(char32_t letter) const {
    const std::size_t page = letter / kPageLetters;
    const std::size_t bit = letter % kPageLetters;
    return page < pages_.size() && pages_[page] && ((*pages_[page])[bit / 64] >> (bit % 64) & 1) != 0;
}

void LetterSet::AddInOrder(char32_t letter, Place place) {
    const std::size_t page = letter / kPageLetters;
    const std::size_t bit = letter % kPageLetters;
    if (page >= pages_.size()) {
        pages_.resize(page + 1);
    }
    if (!pages_[page]) {
        pages_[page] = std::make_unique<Page>();
    }
    std::uint64_t& word = (*pages_[page])[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    if ((word & mask) != 0) {
        return;
    }
    word |= mask;
    ++count_;
    if (first_.size() < kLettersNamed) {
        first_.emplace_back(place, letter);
    }
}

void LetterSet::Merge(const LetterSet& other) {
    if (other.pages_.size() > pages_.size()) {
        pages_.resize(other.pages_.size());
    }
    for (std::size_t page = 0; page < other.pages_.size(); ++page) {
        if (!other.pages_[page]) {
            continue;
        }
        if (!pages_[page]) {
            pages_[page] = std::make_unique<Page>();
        }
        for (std::size_t word = 0; word < kPageLetters / 64; ++word) {
            const std::uint64_t added = (*other.pages_[page])[word] & ~(*pages_[page])[word];
            count_ += static_cast<std::uint64_t>(std::popcount(added));
            (*pages_[page])[word] |= added;
        }
    }
    // A letter among the first of both sets by its earlier place is among the first of the set it stood earlier in.
    std::vector<std::pair<Place, char32_t>> both = first_;
    both.insert(both.end(), other.first_.begin(), other.first_.end());
    std::sort(both.begin(), both.end());
    first_.clear();
    for (const std::pair<Place, char32_t>& one : both) {
        const bool named =
            std::any_of(first_.begin(), first_.end(), [&one](const auto& kept) { return kept.second == one.second; });
        if (!named && first_.size() < kLettersNamed) {
            first_.push_back(one);
        }
    }
}

std::array<DrawnLetters::Place, 256> DrawnLetters::Texts::Nowhere() {
    std::array<Place, 256> places;
    places.fill(kNowhere);
    return places;
}

// A letter takes the place of its line's start and its count in the line, which keeps the file's order.
void DrawnLetters::Texts::Add(std::string_view line, Place start, AnsiLetters& ansi) {
    for (std::size_t at = 0; at < line.size(); ++at) {
        Place& place = bytePlaces[static_cast<unsigned char>(line[at])];
        place = std::min(place, start + at);
    }
    bytePlaces['\n'] = std::min(bytePlaces['\n'], start + line.size());
    utf8 = utf8 && platform::IsUtf8(line);
    if (!utf8) {
        letters = LetterSet();
        return;
    }
    if (IsAscii(line)) {
        return;
    }
    const std::u32string inLine = LettersOf(line, TextDecoding::kUtf8);
    for (std::size_t at = 0; at < inLine.size(); ++at) {
        if (inLine[at] >= 0x80 && !letters.Has(inLine[at]) && Lost(inLine[at], ansi)) {
            letters.AddInOrder(inLine[at], start + at);
        }
    }
}

void DrawnLetters::Texts::Merge(const Texts& other) {
    for (std::size_t byte = 0; byte < bytePlaces.size(); ++byte) {
        bytePlaces[byte] = std::min(bytePlaces[byte], other.bytePlaces[byte]);
    }
    letters.Merge(other.letters);
}

void DrawnLetters::Texts::AddWindows1252Letters(LetterSet& into, AnsiLetters& ansi) const {
    std::vector<std::pair<Place, char32_t>> inOrder;
    for (std::size_t byte = 0; byte < bytePlaces.size(); ++byte) {
        if (bytePlaces[byte] != kNowhere) {
            const std::string one(1, static_cast<char>(byte));
            for (const char32_t letter : LettersOf(one, TextDecoding::kWindows1252)) {
                if (Lost(letter, ansi)) {
                    inOrder.emplace_back(bytePlaces[byte], letter);
                }
            }
        }
    }
    std::sort(inOrder.begin(), inOrder.end());
    LetterSet letters;
    for (const auto& [place, letter] : inOrder) {
        letters.AddInOrder(letter, place);
    }
    into.Merge(letters);
}

void DrawnLetters::AddHeaderLine(std::string_view line) {
    header_.Add(line, next_, ansi_);
    next_ += line.size() + 1;
}

void DrawnLetters::AddEntryLine(std::string_view line) {
    entry_.Add(line, next_, ansi_);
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

LetterSet DrawnLetters::LettersFor(int number, bool drawActive) const {
    LetterSet letters;
    bool drawn = false;
    for (const auto& [target, kept] : entries_) {
        if (drawActive && target != kEveryTarget && target != number) {
            continue;
        }
        drawn = true;
        if (header_.utf8 && kept.anyUtf8) {
            letters.Merge(header_.letters);
            letters.Merge(kept.utf8.letters);
        }
        if (kept.anyOther || (!header_.utf8 && kept.anyUtf8)) {
            header_.AddWindows1252Letters(letters, ansi_);
        }
        if (kept.anyOther) {
            kept.other.AddWindows1252Letters(letters, ansi_);
        }
        if (!header_.utf8 && kept.anyUtf8) {
            kept.utf8.AddWindows1252Letters(letters, ansi_);
        }
    }
    if (!drawn) {
        if (header_.utf8) {
            letters.Merge(header_.letters);
        } else {
            header_.AddWindows1252Letters(letters, ansi_);
        }
    }
    return letters;
}

}  // namespace engine
