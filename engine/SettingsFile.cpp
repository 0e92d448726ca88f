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
    Walk(LineReader& input, std::int32_t sigs) : input_(input) {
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
        std::string line = input_.ReadLine(kLineKeep);
        ++file_.lines;
        FilesLine(line);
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

    // The first [Files] section, read by the profile syntax wherever it stands.
    void FilesLine(const std::string& line) {
        if (std::optional<std::string_view> name = platform::SectionName(line)) {
            inFiles_ = file_.filesLine == 0 && platform::SameName(*name, kFilesSectionName);
            file_.filesLine = inFiles_ ? file_.lines : file_.filesLine;
        } else if (!inFiles_) {
            return;
        } else if (std::optional<platform::KeyLine> keyLine = platform::SplitKeyLine(line)) {
            file_.files.push_back({std::string(keyLine->key), std::string(keyLine->value), file_.lines});
        }
    }

    LineReader& input_;
    SettingsFile file_;
    bool inBody_ = false;
    bool inFiles_ = false;
    bool textAfterLastComment_ = false;
};

}  // namespace

SettingsFile ReadSettingsFile(LineReader& input, std::int32_t sigs) { return Walk(input, sigs).Run(); }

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

std::uint64_t FilesKeyLine(const SettingsFile& file, std::string_view key) {
    for (const FilesKey& files : file.files) {
        if (platform::SameName(files.key, key)) {
            return files.line;
        }
    }
    return 0;
}

}  // namespace engine
