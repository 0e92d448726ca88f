// The Sigs update: one value replaced in place, every other byte of the file kept.
#include "converter/SigsWriter.h"

#include <optional>
#include <string_view>

#include "converter/ConverterMessages.h"
#include "platform/File.h"
#include "platform/ProfileSyntax.h"
#include "platform/System.h"

namespace converter {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The profile reader ends a line at a carriage return or a line feed and drops the blanks around names and values;
// splitting the same way keeps this writer and that reader agreed on which line is the key. A key line without "="
// is the key too, with no value: the reader stops there, so that is the line to change.
std::string WithSigs(const std::string& contents, std::string_view value) {
    bool inSection = false;
    std::size_t sectionEnd = 0;  // just past the section's last line that is not blank
    for (std::size_t start = 0, next = 0; start < contents.size(); start = next) {
        std::size_t end = contents.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = next = contents.size();
        } else {
            next = end + (contents.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        std::string_view line(contents.data() + start, end - start);
        if (std::optional<std::string_view> name = platform::SectionName(line)) {
            if (inSection) {
                break;
            }
            inSection = platform::SameName(*name, kSettingsSectionName);
            sectionEnd = next;
        } else if (inSection && !platform::TrimBlanks(line).empty()) {
            std::optional<platform::KeyLine> keyLine = platform::SplitKeyLine(line);
            std::string_view bareKey = platform::TrimBlanks(line);
            if (keyLine && platform::SameName(keyLine->key, kEntryCountKey)) {
                std::string_view old = keyLine->value;
                std::size_t valueStart = old.empty() ? start + line.find('=') + 1
                                                     : static_cast<std::size_t>(old.data() - contents.data());
                return contents.substr(0, valueStart) + std::string(value) + contents.substr(valueStart + old.size());
            }
            if (!keyLine && platform::SameName(bareKey, kEntryCountKey)) {
                std::size_t keyEnd = static_cast<std::size_t>(bareKey.data() - contents.data()) + bareKey.size();
                return contents.substr(0, keyEnd) + "=" + std::string(value) + contents.substr(keyEnd);
            }
            sectionEnd = next;
        }
    }
    if (!inSection) {
        sectionEnd = contents.size();
    }
    std::string updated = contents.substr(0, sectionEnd);
    if (sectionEnd > 0 && contents[sectionEnd - 1] != '\n' && contents[sectionEnd - 1] != '\r') {
        updated += kLineEnd;
    }
    if (!inSection) {
        updated.append("[").append(kSettingsSectionName).append("]").append(kLineEnd);
    }
    updated.append(kEntryCountKey).append("=").append(value).append(kLineEnd);
    return updated + contents.substr(sectionEnd);
}

platform::ErrorNumber ReadWhole(const std::string& path, std::string& contents) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForReading(path, error);
    if (error != platform::kNoError) {
        return error;
    }
    char buffer[16 * 1024];
    while (std::size_t got = file.Read(buffer, sizeof buffer)) {
        contents.append(buffer, got);
    }
    return file.Close();
}

platform::ErrorNumber WriteWhole(const std::string& path, const std::string& contents) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::CreateForWriting(path, error);
    if (error != platform::kNoError) {
        return error;
    }
    error = file.Write(contents.data(), contents.size());
    platform::ErrorNumber closeError = file.Close();
    return error != platform::kNoError ? error : closeError;
}

}  // namespace

platform::ErrorNumber SetSigs(const std::string& path, std::int32_t count) {
    std::string contents;
    if (platform::ErrorNumber readError = ReadWhole(path, contents); readError != platform::kNoError) {
        return readError;
    }
    const std::string updatePath = path + std::string(kUpdateFileSuffix);
    platform::ErrorNumber error = WriteWhole(updatePath, WithSigs(contents, std::to_string(count)));
    if (error == platform::kNoError) {
        error = platform::MoveReplacing(updatePath, path);
    }
    if (error != platform::kNoError) {
        // The file itself is still as it was; only the attempt beside it goes.
        platform::RemoveFile(updatePath);
    }
    return error;
}

}  // namespace converter
