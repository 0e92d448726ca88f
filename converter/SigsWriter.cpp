// The Sigs update: one value replaced in place, every other byte of the file kept.
#include "converter/SigsWriter.h"

#include <optional>
#include <string_view>

#include "converter/ConverterMessages.h"
#include "engine/Messages.h"
#include "engine/ReadToEnd.h"
#include "platform/File.h"
#include "platform/ProfileSyntax.h"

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
            inSection = platform::SameName(*name, engine::kFilesSectionName);
            sectionEnd = next;
        } else if (inSection && !platform::TrimBlanks(line).empty()) {
            std::optional<platform::KeyLine> keyLine = platform::SplitKeyLine(line);
            std::string_view bareKey = platform::TrimBlanks(line);
            if (keyLine && platform::SameName(keyLine->key, kEntryCountKey)) {
                std::string_view old = keyLine->value;
                std::size_t valueStart =
                    old.empty() ? start + line.find('=') + 1 : static_cast<std::size_t>(old.data() - contents.data());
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
        updated.append(engine::kFilesSection).append(kLineEnd);
    }
    updated.append(kEntryCountKey).append("=").append(value).append(kLineEnd);
    return updated + contents.substr(sectionEnd);
}

}  // namespace

platform::ErrorNumber SetSigs(platform::File& file, std::int32_t count) {
    if (!file.Rewind()) {
        return platform::kReadFault;
    }
    const std::string contents = engine::ReadToEnd(file).value_or("");
    if (file.ReadError() != platform::kNoError) {
        return file.ReadError();
    }
    if (platform::ErrorNumber error = file.Empty(); error != platform::kNoError) {
        return error;
    }
    const std::string updated = WithSigs(contents, std::to_string(count));
    return file.Write(updated.data(), updated.size());
}

}  // namespace converter
