// One walk over the settings file: the writer's section scan, its header texts and entries, and the [Files] keys.
#include "engine/SettingsFile.h"

#include <algorithm>

#include "engine/Messages.h"
#include "platform/ProfileSyntax.h"

namespace engine {
namespace {

// Attributes of several dates stay well within this; a signature line is cut at 81 anyway.
constexpr std::size_t kLineKeep = 1024;
constexpr std::uint64_t kFnvOffset = 14695981039346656037u;
constexpr std::uint64_t kFnvPrime = 1099511628211u;

void Mix(std::uint64_t& hash, std::string_view bytes) {
    for (char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    }
}

class Walk {
public:
    Walk(LineReader& input, std::int32_t sigs, std::vector<TextLine>* lines) : input_(input), lines_(lines) {
        file_.fingerprint = kFnvOffset;
        Mix(file_.fingerprint, std::to_string(sigs));
    }

    SettingsFile Run() {
        while (!input_.AtEnd()) {
            const std::string line = Next();
            if (inBody_) {
                BodyLine(line);
            } else if (line.starts_with(kHeaderSection)) {
                Header();
            } else if (line.starts_with(kBodySection)) {
                file_.bodyLine = file_.lines;
                inBody_ = true;
            }
        }
        // The last comment line opens an entry only when text follows it.
        if (!file_.entries.empty() && !textAfterLastComment_) {
            file_.entries.pop_back();
        }
        return std::move(file_);
    }

private:
    std::string Next() {
        LinePlace place;
        std::string line = input_.ReadLine(kLineKeep, place);
        ++file_.lines;
        if (lines_ != nullptr) {
            lines_->push_back({place, editorLine_});
        }
        editorLine_ += place.lineFeeds + (place.end == LineEnd::kNone ? 0 : 1);
        if (inBody_) {
            Mix(file_.fingerprint, line);
            Mix(file_.fingerprint, "\r");
        }
        return line;
    }

    void Header() {
        HeaderText header{file_.lines, {file_.lines + 1, 0}, false};
        while (!input_.AtEnd()) {
            if (IsCommentLine(Next())) {
                header.closed = true;
                break;
            }
            ++header.text.count;
        }
        file_.headers.push_back(header);
    }

    void BodyLine(const std::string& line) {
        if (IsCommentLine(line)) {
            file_.lastCommentLine = file_.lines;
            textAfterLastComment_ = false;
            file_.entries.push_back({file_.lines, {file_.lines + 1, 0}, ParseAttributes(line).attributes});
        } else if (!file_.entries.empty()) {
            ++file_.entries.back().text.count;
            textAfterLastComment_ = textAfterLastComment_ || !line.empty();
        }
    }

    LineReader& input_;
    std::vector<TextLine>* lines_;
    std::uint64_t editorLine_ = 1;
    SettingsFile file_;
    bool inBody_ = false;
    bool textAfterLastComment_ = false;
};

// The key lines of the first [Files] section, and where the section's lines that are not blank end.
class FilesWalk {
public:
    bool Feed(const platform::ProfileLine& line) {
        const platform::FirstSection::Place place = section_.Feed(line.text);
        if (place == platform::FirstSection::Place::kSectionLine) {
            files_.editorLine = line.editorLine;
            files_.offset = line.textStart;
            Ends(line);
        } else if (place == platform::FirstSection::Place::kInside && !line.text.empty()) {
            const platform::KeyLine keyLine = platform::SectionKey(line.text);
            FilesKey key{std::string(keyLine.key), std::string(keyLine.value), keyLine.hasValue, line.editorLine};
            if (!keyLine.hasValue) {
                key.valueStart = key.valueEnd = line.textEnd;
            } else if (keyLine.value.empty()) {
                key.valueStart = key.valueEnd = line.OffsetOf(line.text.find('=')) + 1;
            } else {
                key.valueStart = line.OffsetOf(static_cast<std::size_t>(keyLine.value.data() - line.text.data()));
                key.valueEnd = line.textEnd;
            }
            files_.keys.push_back(std::move(key));
            Ends(line);
        }
        return place != platform::FirstSection::Place::kAfter;
    }

    FilesSection Take() { return std::move(files_); }

private:
    void Ends(const platform::ProfileLine& line) {
        files_.end = line.next;
        files_.endsLine = line.ended;
    }

    platform::FirstSection section_{kFilesSectionName};
    FilesSection files_;
};

}  // namespace

SettingsFile ReadSettingsFile(LineReader& input, std::int32_t sigs, std::vector<TextLine>* lines) {
    return Walk(input, sigs, lines).Run();
}

FilesSection ReadFilesSection(std::string_view contents) {
    FilesWalk walk;
    platform::ReadProfileLines(contents, [&walk](const platform::ProfileLine& line) { return walk.Feed(line); });
    FilesSection files = walk.Take();
    // The profile reader has an empty line between the two bytes of a CR LF; an editor has one line end.
    if (files.end > 0 && files.end < contents.size() && contents[files.end - 1] == '\r' &&
        contents[files.end] == '\n') {
        ++files.end;
    }
    return files;
}

EntryList EntriesToDraw(const SettingsFile& file, std::int32_t sigs) {
    EntryList list;
    const std::uint64_t choices = sigs < 0 ? file.entries.size() : std::max<std::uint64_t>(sigs, 1);
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(choices, file.entries.size()));
    list.entries.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        list.entries.push_back({k + 1, file.entries[k].attributes});
    }
    list.fingerprint = file.fingerprint;
    return list;
}

std::uint64_t ClassicDrawRange(const SettingsFile& file, std::int32_t sigs) {
    return sigs >= 0 ? static_cast<std::uint64_t>(sigs) : file.entries.size();
}

const FilesKey* FindFilesKey(const FilesSection& files, std::string_view key) {
    for (const FilesKey& line : files.keys) {
        if (platform::SameName(line.key, key)) {
            return &line;
        }
    }
    return nullptr;
}

}  // namespace engine
