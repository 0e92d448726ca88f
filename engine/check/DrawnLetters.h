// The letters that each target's signatures can hold and the ANSI code page cannot, gathered line by line as the
// check walks the settings file: every entry read with the header in the one decoding the writer gives the two
// together, kept as bits over the code points and the first few by place, so that memory stays small whatever the
// letters the file uses.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/forms/DrawnText.h"

namespace engine {

// A finding names no more lost letters than this; the rest it counts.
constexpr std::size_t kLettersNamed = 100;

// Letters each once: all of them as bits, in pages made when one of their letters first comes, and the first
// kLettersNamed of them by their first place in the file, the ones a finding names.
class LetterSet {
public:
    // Where in the file a letter first stood: a count over the header's and entries' bytes as they come.
    using Place = std::uint64_t;

    bool Has(char32_t letter) const;
    // Adds letter, at place; the places of one set's adds come in the file's order.
    void AddInOrder(char32_t letter, Place place);
    // Every letter of other, each at the earlier of its two places.
    void Merge(const LetterSet& other);
    std::uint64_t Count() const { return count_; }
    // The first letters by their places, at most kLettersNamed, in that order.
    const std::vector<std::pair<Place, char32_t>>& First() const { return first_; }

private:
    static constexpr std::size_t kPageLetters = 4096;
    using Page = std::array<std::uint64_t, kPageLetters / 64>;
    std::vector<std::unique_ptr<Page>> pages_;
    std::uint64_t count_ = 0;
    std::vector<std::pair<Place, char32_t>> first_;
};

class DrawnLetters {
public:
    void AddHeaderLine(std::string_view line);
    void AddEntryLine(std::string_view line);
    // Ends the entry whose lines came since the last end; target: its for= target, or kEveryTarget.
    void EndEntry(int target);

    // The letters the ANSI code page lacks of every signature the target numbered so may receive, each at its first
    // place in the file; with drawActive false every entry counts, else those for it and for every target.
    LetterSet LettersFor(int number, bool drawActive) const;

private:
    using Place = LetterSet::Place;
    static constexpr Place kNowhere = UINT64_MAX;

    // The letters of some lines, read both ways until they prove not to be UTF-8.
    struct Texts {
        bool utf8 = true;
        std::array<Place, 256> bytePlaces = Nowhere();
        LetterSet letters;  // in UTF-8, while utf8

        void Add(std::string_view line, Place start, AnsiLetters& ansi);
        void Merge(const Texts& other);
        void AddWindows1252Letters(LetterSet& into, AnsiLetters& ansi) const;
        static std::array<Place, 256> Nowhere();
    };
    // What the entries of one for= target hold, by whether an entry is UTF-8 by itself.
    struct EntryTexts {
        bool anyUtf8 = false, anyOther = false;
        Texts utf8;   // the entries that are UTF-8: their letters and their bytes
        Texts other;  // the others: their bytes
    };

    Place next_ = 0;
    Texts header_;
    Texts entry_;
    std::map<int, EntryTexts> entries_;
    mutable AnsiLetters ansi_;  // the letters looked up so far
};

}  // namespace engine
