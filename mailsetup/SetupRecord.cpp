// The setup's record: one line per file, its fields separated by tabs.
#include "mailsetup/SetupRecord.h"

#include <cstdint>
#include <ctime>

#include "engine/model/Settings.h"
#include "mailcheck/ClientFile.h"
#include "mailsetup/SetupTexts.h"
#include "mailsetup/WholeFile.h"
#include "platform/PathParts.h"
#include "platform/System.h"

namespace mailsetup {
namespace {

constexpr char kField = '\t';
constexpr std::string_view kNoBackup = "-";

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab = line.find(kField); tab != std::string::npos; tab = line.find(kField, start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

}  // namespace

std::string RecordPath(const std::string& settingsFolder) {
    return platform::PathInFolder(settingsFolder, std::string(kRecordName));
}

std::optional<std::vector<RecordEntry>> LoadRecord(const std::string& path) {
    platform::ErrorNumber error = platform::kNoError;
    const std::optional<std::string> contents = ReadWholeFile(path, error);
    if (!contents) {
        return error == platform::kNoError ? std::optional<std::vector<RecordEntry>>(std::vector<RecordEntry>{})
                                           : std::nullopt;
    }
    std::vector<RecordEntry> entries;
    for (const mailcheck::ClientLine& line : mailcheck::SplitClientLines(*contents)) {
        const std::vector<std::string> fields = Fields(std::string(line.text));
        if (fields.size() != 4 || fields[1].empty()) {
            return std::nullopt;
        }
        entries.push_back({fields[0], fields[1], fields[2] == kNoBackup ? "" : fields[2], fields[3]});
    }
    return entries;
}

platform::ErrorNumber SaveRecord(const std::string& path, const std::vector<RecordEntry>& entries) {
    if (entries.empty()) {
        return platform::FileExists(path) ? platform::RemoveFile(path) : platform::kNoError;
    }
    std::string contents;
    for (const RecordEntry& entry : entries) {
        contents += entry.client + kField + entry.file + kField +
                    (entry.backup.empty() ? std::string(kNoBackup) : entry.backup) + kField + entry.mark + "\n";
    }
    return ReplaceWholeFile(path, contents);
}

std::string ContentsMark(const std::string& contents) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char byte : contents) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string mark(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) {
        mark[static_cast<std::size_t>(i)] = kDigits[hash & 15];
    }
    return mark;
}

std::string BackupPath(const std::string& file) {
    const std::time_t now = std::time(nullptr);
    char date[32] = {};
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string base = file + std::string(kBackupInfix) + date;
    std::string path = base;
    for (int n = 2; platform::FileExists(path); ++n) {
        path = base + "-" + std::to_string(n);
    }
    return path;
}

bool RecordHolds(const std::string& path) { return path.find_first_of("\t\r\n") == std::string::npos; }

}  // namespace mailsetup
