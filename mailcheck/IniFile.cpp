// One reading of the clients' key files.
#include "mailcheck/IniFile.h"

#include <iterator>
#include <map>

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

IniLine ReadIniLine(std::string_view line, std::string_view delimiters) {
    const std::string_view trimmed = platform::TrimBlanks(line);
    IniLine read;
    read.comment = trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';';
    if (!read.comment) {
        read.section = platform::SectionName(trimmed);
        read.key = read.section ? std::nullopt : platform::SplitKeyLine(trimmed, delimiters);
    }
    return read;
}

IniFile ReadIniFile(const std::string& path, ReadBudget& budget, std::string_view delimiters) {
    IniFile file;
    if (!budget.OpenFile()) {
        return file;
    }
    file.read = ReadLines(
        path,
        [&file, &budget, delimiters](std::string_view line, std::size_t) {
            const IniLine read = ReadIniLine(line, delimiters);
            // Each kept line costs its bytes and the bookkeeping around them.
            if (read.section && budget.Keep(read.section->size() + 64)) {
                file.sections.push_back({std::string(*read.section), {}});
            } else if (read.key && !file.sections.empty() && budget.Keep(platform::TrimBlanks(line).size() + 64)) {
                file.sections.back().keys.emplace_back(std::string(read.key->key), std::string(read.key->value));
            }
        },
        kMostBytes, &budget);
    return file;
}

std::vector<IniSection> MergedSections(std::vector<IniSection> sections) {
    std::vector<IniSection> merged;
    std::map<std::string, std::size_t> first;
    for (IniSection& section : sections) {
        const auto [found, isNew] = first.emplace(section.name, merged.size());
        if (isNew) {
            merged.push_back(std::move(section));
        } else {
            auto& keys = merged[found->second].keys;
            keys.insert(keys.end(), std::make_move_iterator(section.keys.begin()),
                        std::make_move_iterator(section.keys.end()));
        }
    }
    return merged;
}

IniFile ReadClientIniFile(const std::string& path, ClientFindings& findings, std::string_view delimiters) {
    if (!platform::FileExists(path)) {
        return {};
    }
    findings.found = true;
    IniFile file = ReadIniFile(path, findings.budget, delimiters);
    if (file.read.error != platform::kNoError) {
        findings.problems.push_back(CannotRead(path, file.read.error));
    } else if (file.read.cut && !findings.budget.Spent()) {
        findings.problems.push_back(FileCut(path));
        findings.cut = true;
    }
    return file;
}

}  // namespace mailcheck
