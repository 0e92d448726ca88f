// One reading of the clients' key files.
#include "mailcheck/IniFile.h"

#include "platform/ProfileSyntax.h"

namespace mailcheck {

std::string IniSection::Value(const std::string& key, const std::string& fallback) const {
    std::string value = fallback;
    for (const auto& [name, text] : keys) {
        if (name == key) {
            value = text;
        }
    }
    return value;
}

bool IniSection::Has(const std::string& key) const {
    for (const auto& entry : keys) {
        if (entry.first == key) {
            return true;
        }
    }
    return false;
}

IniFile ReadIniFile(const std::string& path) {
    IniFile file;
    file.read = ReadLines(path, [&file](std::string_view line, std::size_t) {
        const std::string_view trimmed = platform::TrimBlanks(line);
        if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') {
            return;
        }
        if (const auto section = platform::SectionName(trimmed)) {
            file.sections.push_back({std::string(*section), {}});
        } else if (const auto key = platform::SplitKeyLine(trimmed); key && !file.sections.empty()) {
            file.sections.back().keys.emplace_back(std::string(key->key), std::string(key->value));
        }
    });
    return file;
}

}  // namespace mailcheck
