// The one reading of "Orvo.ini" that every part goes through: its sections, header texts, entries with their
// lines and attributes and what Sigs makes of the entries, by the line rules of LineReader (8-bit lines, a Ctrl-Z as
// the end, a UTF-8 mark before the first line passed over); and the keys of its [Files] section, by the rules of the
// profile reader that the settings come from.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/EntryAttributes.h"
#include "engine/model/EntryList.h"
#include "engine/model/LineFile.h"

namespace engine {

// Lines as the line reader splits them, numbered from 1; count 0 for none.
struct LineSpan {
    std::uint64_t first = 0;
    std::uint64_t count = 0;
};

// A [Header] section line and the header text after it, which its next comment line closes. An open one runs to
// the end of the file, over any [Body] line: the signature then has no entry.
struct HeaderText {
    std::uint64_t sectionLine = 0;
    LineSpan text;
    bool closed = false;
};

// Entry k: the text after the k-th comment line of the body, up to the next comment line; the last comment line
// opens an entry only when text that is not empty follows it.
struct BodyEntry {
    std::uint64_t commentLine = 0;
    LineSpan text;
    EntryAttributes attributes;
};

// A line as the line reader splits it, with where it stands in the file and how an editor shows it.
struct TextLine {
    LinePlace place;
    std::uint64_t editorLine = 0;  // where it starts; its line feeds that end no line here end an editor's line
};

// A key line of the first [Files] section as the profile reader reads it, which is where LoadSettings takes the
// values from: wherever the section stands, past a Ctrl-Z, and on Windows also after a line feed alone, which the
// line rules do not end a line at.
struct FilesKey {
    std::string key;
    std::string value;     // trimmed, quotes kept
    bool hasValue = true;  // false: a line without "=", where the key reads as absent
    std::uint64_t editorLine = 0;
    // Offsets of the value in the file; of a line without "=", both just past the key.
    std::uint64_t valueStart = 0;
    std::uint64_t valueEnd = 0;
};

struct FilesSection {
    std::uint64_t editorLine = 0;  // of the section line; 0: there is no [Files] section
    std::uint64_t offset = 0;      // of the section line's "["
    // Just past the section's last line that is not blank, line end included where it has one: where a key goes.
    std::uint64_t end = 0;
    bool endsLine = true;  // that last line has its line end
    std::vector<FilesKey> keys;
};

struct SettingsFile {
    std::vector<HeaderText> headers;
    std::uint64_t bodyLine = 0;  // the [Body] section line; 0: none, and no entry
    std::vector<BodyEntry> entries;
    std::uint64_t lastCommentLine = 0;  // of the body; it opens no entry unless it is the last entry's
    std::uint64_t lines = 0;
    // Of Sigs and every body line: any edit of the entries, or of Sigs, changes it.
    std::uint64_t fingerprint = 0;
};

// Section lines are told by their first characters, as the writer's scan views them.
constexpr std::size_t kSectionView = 10;
// A line of a signature keeps at most this many characters.
constexpr std::size_t kCopyLine = 81;

// What a line is to the model.
enum class LineRole {
    kOther,          // before the body, in no header text
    kHeaderSection,  // a [Header] section line
    kHeaderText,     // a line of a header text
    kHeaderEnd,      // the comment line that closes a header text
    kBodySection,    // the [Body] section line
    kComment,        // a comment line of the body
    kBodyText,       // any other line of the body
};

// The parts of the file as the walk reaches them, for a reader that keeps no list of them.
class SettingsFileVisitor {
public:
    // Line number (from 1), with at most the walk's keep of its characters.
    virtual void Line(std::uint64_t number, const TextLine& where, LineRole role, const std::string& text) = 0;
    // A header text, once the comment line that closes it, or the end of the file, has been read.
    virtual void Header(const HeaderText& header) = 0;
    // Entry k, once the comment line after it, or the end of the file, shows that it is one.
    virtual void EntryRead(std::uint64_t k, const BodyEntry& entry) = 0;

protected:
    ~SettingsFileVisitor() = default;
};

// The walk's keep of a line's characters: attributes of several dates stay well within it; a signature line is cut
// at 81 anyway. Attributes and the fingerprint take no more of a line than this, whatever a visitor's keep.
constexpr std::size_t kModelLineKeep = 1024;

// One walk over the whole file from its first line, each part to visitor, each line with up to keep characters;
// the file's headers and entries are left empty (the visitor had them), the rest is set.
SettingsFile WalkSettingsFile(LineReader& input, std::int32_t sigs, SettingsFileVisitor& visitor,
                              std::size_t keep = kModelLineKeep);

// Reads the whole file from its first line. Memory grows with the entries, never with their text; with lines, which
// then gets every line, with the lines.
SettingsFile ReadSettingsFile(LineReader& input, std::int32_t sigs, std::vector<TextLine>* lines = nullptr);

// Reads the first [Files] section from a file's bytes fed in order, in pieces of any size, holding one line.
class FilesSectionReader {
public:
    FilesSectionReader();
    ~FilesSectionReader();
    FilesSectionReader(const FilesSectionReader&) = delete;
    FilesSectionReader& operator=(const FilesSectionReader&) = delete;

    void Feed(std::string_view bytes);
    // The section, once every byte has been fed. bytesAt gives the file's bytes (up to two) from an offset.
    FilesSection Finish(const std::function<std::string(std::uint64_t offset)>& bytesAt);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The first [Files] section of the whole file in contents, by the profile reader's line rules.
FilesSection ReadFilesSection(std::string_view contents);

// The last entry a draw with a Draw key may choose: Sigs, or 1 with Sigs 0, or with a negative Sigs every entry.
std::uint64_t DrawnEntryLimit(std::int32_t sigs);

// The entries a draw with a Draw key chooses among: 1 to Sigs of those the file holds (every one with a negative
// Sigs, entry 1 with Sigs 0).
EntryList EntriesToDraw(const SettingsFile& file, std::int32_t sigs);

// The range of today's draw without a Draw key: Sigs as it stands (a number beyond the entries gives the header
// alone), or with a negative Sigs every entry the file holds.
std::uint64_t ClassicDrawRange(const SettingsFile& file, std::int32_t sigs);

// The first key line of key in the [Files] section, the one the profile reader stops at; none where it is not there.
const FilesKey* FindFilesKey(const FilesSection& files, std::string_view key);

}  // namespace engine
