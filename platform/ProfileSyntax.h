// The line syntax of profile files as Windows' profile functions read it: where lines end, section lines, key lines,
// names, blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The blanks of profile lines: space, tab, carriage return, line feed, vertical tab, form feed, and Ctrl-Z.
bool IsBlank(char c);

// Drops the blanks around text: space, tab, carriage return, line feed, vertical tab, form feed, and Ctrl-Z, which
// files from DOS editors carry at their end.
std::string_view TrimBlanks(std::string_view text);

// The name of a section line: a line whose first character after blanks is "[", up to the last "]", trimmed. A
// line without "]" is no section line.
std::optional<std::string_view> SectionName(std::string_view line);

struct KeyLine {
    std::string_view key;    // trimmed
    std::string_view value;  // trimmed, quotes kept
    bool hasValue = true;    // false: a line without "="
};

// The key and value of a line that holds "=" (or the first of other delimiters); a line without one is no key.
std::optional<KeyLine> SplitKeyLine(std::string_view line, std::string_view delimiters = "=");

// The key of a line inside a section as the profile reader takes it: a line without "=" is a key too, without a
// value, and where it comes first the key reads as absent.
KeyLine SectionKey(std::string_view line);

// What is kept of a line: room for any name the programs look up and a whole value of 1023 characters after it.
constexpr std::size_t kLineRoom = 4096;

// A line of a profile file, with where it stands in the file.
struct ProfileLine {
    // Without the blanks around it. Of a line longer than kLineRoom: its first kLineRoom characters and, of the rest,
    // its last character that is no blank, which closes a quoted value; a section line keeps a "]" of the rest.
    std::string_view text;
    std::uint64_t editorLine = 0;  // as an editor numbers the lines: CR LF, CR alone and LF alone each end one
    std::uint64_t start = 0;       // offsets in the file: of its first byte,
    std::uint64_t textEnd = 0;     // just past its last character that is no blank,
    std::uint64_t next = 0;        // and of the line after it, past its line end
    bool ended = false;            // a line end follows it; only the last line of a file may have none
    std::uint64_t textStart = 0;   // of text[0]
    std::uint64_t restOffset = 0;  // of the character of the rest that text keeps

    // The offset in the file of text[index].
    std::uint64_t OffsetOf(std::size_t index) const { return index < kLineRoom ? textStart + index : restOffset; }
};

// Splits a profile file into lines as Windows' profile reader does, on every platform: a carriage return and a line
// feed each end a line (so CR LF holds an empty line), a UTF-8 mark at the start of the file is passed over, and a
// Ctrl-Z is a blank like any other, not the end. Takes the file's bytes in pieces of any size (the first holding at
// least the mark's three bytes where the file is that long) and holds one line of bounded size.
class ProfileLineSplitter {
public:
    // Gets every line in order; false when no more are wanted.
    using Visit = std::function<bool(const ProfileLine&)>;

    ProfileLineSplitter();
    // False once visit has wanted no more.
    bool Feed(std::string_view bytes, const Visit& visit);
    // Hands on the last line where no line end closed it.
    void Finish(const Visit& visit);

private:
    void Add(char c);
    bool EndLine(bool ended, const Visit& visit);

    std::string text_;
    ProfileLine line_;
    bool lineOpen_ = false;
    char restCharacter_ = '\0';
    bool closedInRest_ = false;
    bool pendingCarriageReturn_ = false;
    std::uint64_t offset_ = 0;
    std::uint64_t editorLine_ = 1;
};

// Tells the lines of the first section of a name from the rest, as the profile reader does: only the first section
// of the name counts, and it ends at the next section line of any name.
class FirstSection {
public:
    enum class Place { kBefore, kSectionLine, kInside, kAfter };

    explicit FirstSection(std::string_view name) : name_(name) {}
    // Where a line that is not blank stands; blank lines stand wherever the lines around them do.
    Place Feed(std::string_view text);

private:
    std::string_view name_;
    Place place_ = Place::kBefore;
};

// Reads a whole profile file held in memory: every line to visit, until it wants no more.
void ReadProfileLines(std::string_view contents, const ProfileLineSplitter::Visit& visit);

}  // namespace platform
