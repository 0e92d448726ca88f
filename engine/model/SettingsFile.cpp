// One walk over the settings file: the writer's section scan, its header texts and entries, and the [Files] keys.
#include "engine/model/SettingsFile.h"

#include <algorithm>

#include "engine/model/Messages.h"
#include "platform/AsciiCase.h"
#include "platform/ProfileSyntax.h"

namespace engine {
namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037u;
constexpr std::uint64_t kFnvPrime = 1099511628211u;

void Mix(std::uint64_t& hash, std::string_view bytes) {
    for (char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    }
}

// The model's own view of a line, whatever the visitor's keep.
std::string_view ModelView(const std::string& line) { return std::string_view(line).substr(0, kModelLineKeep); }

class Walk {
public:
    Walk(LineReader& input, std::int32_t sigs, SettingsFileVisitor& visitor, std::size_t keep)
        : input_(input), visitor_(visitor), keep_(std::max(keep, kModelLineKeep)) {
        file_.fingerprint = kFnvOffset;
        Mix(file_.fingerprint, std::to_string(sigs));
    }

    SettingsFile Run() {
        while (!input_.AtEnd()) {
            const std::string line = Next();
            if (inBody_) {
                BodyLine(line);
            } else if (line.starts_with(kHeaderSection)) {
                Visit(LineRole::kHeaderSection, line);
                Header();
            } else if (line.starts_with(kBodySection)) {
                file_.bodyLine = file_.lines;
                inBody_ = true;
                Visit(LineRole::kBodySection, line);
            } else {
                Visit(LineRole::kOther, line);
            }
        }
        // The last comment line opens an entry only when text follows it.
        if (pending_ && textAfterLastComment_) {
            EndEntry();
        }
        return std::move(file_);
    }

private:
    std::string Next() {
        std::string line = input_.ReadLine(keep_, place_);
        ++file_.lines;
        if (inBody_) {
            Mix(file_.fingerprint, ModelView(line));
            Mix(file_.fingerprint, "\r");
        }
        return line;
    }

    void Visit(LineRole role, const std::string& line) {
        visitor_.Line(file_.lines, {place_, editorLine_}, role, line);
        editorLine_ += place_.lineFeeds + (place_.end == LineEnd::kNone ? 0 : 1);
    }

    void Header() {
        HeaderText header{file_.lines, {file_.lines + 1, 0}, false};
        while (!input_.AtEnd()) {
            const std::string line = Next();
            if (IsCommentLine(line)) {
                header.closed = true;
                Visit(LineRole::kHeaderEnd, line);
                break;
            }
            Visit(LineRole::kHeaderText, line);
            ++header.text.count;
        }
        visitor_.Header(header);
    }

    void BodyLine(const std::string& line) {
        if (IsCommentLine(line)) {
            if (pending_) {
                EndEntry();
            }
            file_.lastCommentLine = file_.lines;
            textAfterLastComment_ = false;
            entry_ = {file_.lines, {file_.lines + 1, 0}, ParseAttributes(ModelView(line)).attributes};
            pending_ = true;
            Visit(LineRole::kComment, line);
            return;
        }
        if (pending_) {
            ++entry_.text.count;
            textAfterLastComment_ = textAfterLastComment_ || !line.empty();
        }
        Visit(LineRole::kBodyText, line);
    }

    void EndEntry() {
        visitor_.EntryRead(++entries_, entry_);
        pending_ = false;
    }

    LineReader& input_;
    SettingsFileVisitor& visitor_;
    std::size_t keep_;
    LinePlace place_;
    std::uint64_t editorLine_ = 1;
    SettingsFile file_;
    BodyEntry entry_;            // the one the last comment line opens, while pending_
    std::uint64_t entries_ = 0;  // handed on so far
    bool pending_ = false;
    bool inBody_ = false;
    bool textAfterLastComment_ = false;
};

// The model as lists: its headers and entries, and with lines every line.
class Collect final : public SettingsFileVisitor {
public:
    explicit Collect(std::vector<TextLine>* lines) : lines_(lines) {}

    void Line(std::uint64_t, const TextLine& where, LineRole, const std::string&) override {
        if (lines_ != nullptr) {
            lines_->push_back(where);
        }
    }
    void Header(const HeaderText& header) override { headers_.push_back(header); }
    void EntryRead(std::uint64_t, const BodyEntry& entry) override { entries_.push_back(entry); }

    SettingsFile Into(SettingsFile file) {
        file.headers = std::move(headers_);
        file.entries = std::move(entries_);
        return file;
    }

private:
    std::vector<TextLine>* lines_;
    std::vector<HeaderText> headers_;
    std::vector<BodyEntry> entries_;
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

SettingsFile WalkSettingsFile(LineReader& input, std::int32_t sigs, SettingsFileVisitor& visitor, std::size_t keep) {
    return Walk(input, sigs, visitor, keep).Run();
}

SettingsFile ReadSettingsFile(LineReader& input, std::int32_t sigs, std::vector<TextLine>* lines) {
    Collect collect(lines);
    SettingsFile file = WalkSettingsFile(input, sigs, collect);
    return collect.Into(std::move(file));
}

struct FilesSectionReader::Parts {
    platform::ProfileLineSplitter lines;
    FilesWalk walk;
    bool wanted = true;
    platform::ProfileLineSplitter::Visit visit = [this](const platform::ProfileLine& line) {
        return wanted = walk.Feed(line);
    };
};

FilesSectionReader::FilesSectionReader() : parts_(std::make_unique<Parts>()) {}

FilesSectionReader::~FilesSectionReader() = default;

void FilesSectionReader::Feed(std::string_view bytes) {
    if (parts_->wanted) {
        parts_->lines.Feed(bytes, parts_->visit);
    }
}

FilesSection FilesSectionReader::Finish(const std::function<std::string(std::uint64_t offset)>& bytesAt) {
    if (parts_->wanted) {
        parts_->lines.Finish(parts_->visit);
    }
    FilesSection files = parts_->walk.Take();
    // The profile reader has an empty line between the two bytes of a CR LF; an editor has one line end.
    if (files.end > 0 && bytesAt(files.end - 1) == "\r\n") {
        ++files.end;
    }
    return files;
}

FilesSection ReadFilesSection(std::string_view contents) {
    FilesSectionReader reader;
    reader.Feed(contents);
    return reader.Finish([contents](std::uint64_t offset) {
        return std::string(contents.substr(std::min<std::uint64_t>(offset, contents.size()), 2));
    });
}

std::uint64_t DrawnEntryLimit(std::int32_t sigs) {
    return sigs < 0 ? UINT64_MAX : std::max<std::uint64_t>(static_cast<std::uint64_t>(sigs), 1);
}

EntryList EntriesToDraw(const SettingsFile& file, std::int32_t sigs) {
    EntryList list;
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(DrawnEntryLimit(sigs), file.entries.size()));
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
