// One reading of the clients' key files.
#include "mailcheck/IniFile.h"

#include "platform/ProfileSyntax.h"
#include "platform/System.h"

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

IniFile ReadIniFile(const std::string& path, ReadBudget& budget) {
    IniFile file;
    if (!budget.OpenFile()) {
        return file;
    }
    file.read = ReadLines(
        path,
        [&file, &budget](std::string_view line, std::size_t) {
            const std::string_view trimmed = platform::TrimBlanks(line);
            if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') {
                return;
            }
            // Each kept line costs its bytes and the bookkeeping around them.
            if (const auto section = platform::SectionName(trimmed); section && budget.Keep(section->size() + 64)) {
                file.sections.push_back({std::string(*section), {}});
            } else if (const auto key = platform::SplitKeyLine(trimmed);
                       !section && key && !file.sections.empty() && budget.Keep(trimmed.size() + 64)) {
                file.sections.back().keys.emplace_back(std::string(key->key), std::string(key->value));
            }
        },
        kMostBytes, &budget);
    return file;
}

IniFile ReadClientIniFile(const std::string& path, ClientFindings& findings) {
    if (!platform::FileExists(path)) {
        return {};
    }
    findings.found = true;
    IniFile file = ReadIniFile(path, findings.budget);
    if (file.read.error != platform::kNoError) {
        findings.problems.push_back(CannotRead(path, file.read.error));
    } else if (file.read.cut && !findings.budget.Spent()) {
        findings.problems.push_back(FileCut(path));
        findings.cut = true;
    }
    return file;
}

}  // namespace mailcheck
