// Setting keys of one section, the lines found as the clients' key files have them.
#include "mailsetup/SectionKeys.h"

#include "mailcheck/ClientFile.h"
#include "mailcheck/IniFile.h"

namespace mailsetup {

std::optional<std::string> WithSectionKeys(std::string_view contents, const std::string& section,
                                           const std::vector<std::pair<std::string, std::string>>& values,
                                           std::string_view delimiters) {
    const std::vector<mailcheck::ClientLine> lines = mailcheck::SplitClientLines(contents);
    std::size_t first = lines.size();  // the section's line
    std::size_t last = lines.size();   // its last line of a key
    std::size_t found = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<std::string_view> name = mailcheck::ReadIniLine(lines[i].text).section;
        if (name && *name == section) {
            ++found;
            first = i;
            last = i;
        } else if (name && first != lines.size()) {
            break;
        } else if (first != lines.size() && !mailcheck::ReadIniLine(lines[i].text).comment) {
            last = i;
        }
    }
    if (found != 1) {
        return std::nullopt;
    }
    const std::size_t sectionEnd = last + 1;
    bool spaced = false;
    // Each key's one line in the section, or none.
    std::vector<const mailcheck::ClientLine*> keyLines;
    for (const auto& [key, value] : values) {
        const mailcheck::ClientLine* line = nullptr;
        for (std::size_t i = first + 1; i < sectionEnd; ++i) {
            if (const std::optional<platform::KeyLine> read = mailcheck::ReadIniLine(lines[i].text, delimiters).key) {
                spaced = spaced || lines[i].text.substr(0, lines[i].text.find_first_of(delimiters)).ends_with(' ');
                if (read->key == key) {
                    if (line) {
                        return std::nullopt;
                    }
                    line = &lines[i];
                }
            }
        }
        keyLines.push_back(line);
    }
    const std::string lineEnd = mailcheck::LineEndOf(contents);
    // The edits in the order of the file: values in place, then the new lines after the section's last key.
    std::string added;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (!keyLines[k]) {
            added += values[k].first + (spaced ? " = " : "=") + values[k].second + lineEnd;
        }
    }
    const mailcheck::ClientLine& end = lines[last];
    std::string updated;
    std::size_t copied = 0;
    for (std::size_t i = first + 1; i < sectionEnd; ++i) {
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (keyLines[k] == &lines[i]) {
                const std::size_t equals = lines[i].start + lines[i].text.find_first_of(delimiters);
                const bool blank = equals + 1 < lines[i].end && contents[equals + 1] == ' ';
                updated.append(contents.substr(copied, equals + 1 - copied)).append(blank ? " " : "");
                updated.append(values[k].second);
                copied = lines[i].end;
            }
        }
    }
    updated.append(contents.substr(copied, end.end - copied));
    copied = end.end;
    if (!added.empty()) {
        // After the last key's line end; a last line without one is given one.
        const bool hasLineEnd = end.end < contents.size();
        updated.append(contents.substr(copied, end.next - copied)).append(hasLineEnd ? "" : lineEnd).append(added);
        copied = end.next;
    }
    return updated.append(contents.substr(copied));
}

}  // namespace mailsetup
