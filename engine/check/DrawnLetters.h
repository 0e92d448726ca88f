// The letters that each target's signatures can hold, gathered line by line as the check walks the settings file:
// every entry read with the header in the one decoding the writer gives the two together, kept in memory that
// grows with the letters the file uses and not with its size.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class DrawnLetters {
public:
    void AddHeaderLine(std::string_view line);
    void AddEntryLine(std::string_view line);
    // Ends the entry whose lines came since the last end; target: its for= target, or kEveryTarget.
    void EndEntry(int target);

    // The letters of every signature the target numbered so may receive, each once in the order of its first
    // place in the file; with drawActive false every entry counts, else those for it and for every target.
    std::u32string LettersFor(int number, bool drawActive) const;

private:
    // Where in the file a byte or letter first stood: a count over the header's and entries' bytes as they come.
    using Place = std::uint64_t;
    static constexpr Place kNowhere = UINT64_MAX;
    using LetterPlaces = std::map<char32_t, Place>;

    // The letters of some lines, read both ways until they prove not to be UTF-8.
    struct Texts {
        bool utf8 = true;
        std::array<Place, 256> bytePlaces = Nowhere();
        LetterPlaces letterPlaces;  // in UTF-8, while utf8

        void Add(std::string_view line, Place start);
        void Merge(const Texts& other);
        void AddWindows1252Letters(LetterPlaces& into) const;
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
};

}  // namespace engine
