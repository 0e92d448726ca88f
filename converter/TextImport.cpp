// Splitting foreign texts into entries and writing them in the sections of a settings file.
#include "converter/TextImport.h"

#include "converter/ConverterMessages.h"
#include "engine/model/Messages.h"
#include "platform/Utf8.h"

namespace converter {
namespace {

constexpr std::string_view kFortuneSeparator = "%";
constexpr char kEndOfFile = '\x1a';

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(bytes.substr(start));
            break;
        }
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// A text without the empty lines around it; nothing when nothing else is left.
void Keep(Text text, std::vector<Text>& texts) {
    while (!text.empty() && IsBlank(text.back())) {
        text.pop_back();
    }
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) {
        ++first;
    }
    if (first < text.size()) {
        texts.emplace_back(text.begin() + static_cast<std::ptrdiff_t>(first), text.end());
    }
}

}  // namespace

TextBytes WithoutEndOfFileMark(std::string_view bytes) {
    const std::size_t mark = bytes.find(kEndOfFile);
    if (mark == std::string_view::npos) {
        return {bytes, 0};
    }
    if (mark + 1 == bytes.size()) {
        return {bytes.substr(0, mark), 0};
    }
    // Counted by the line ends of SplitLines, so that the number is the line an editor shows.
    return {bytes.substr(0, mark), SplitLines(bytes.substr(0, mark + 1)).size()};
}

std::vector<Text> SplitTexts(std::string_view bytes) {
    // A mark that an editor saved in front of the first line is no text.
    if (bytes.starts_with(platform::kUtf8ByteOrderMark)) {
        bytes.remove_prefix(platform::kUtf8ByteOrderMark.size());
    }
    const std::vector<std::string> lines = SplitLines(bytes);
    bool fortune = false;
    for (const std::string& line : lines) {
        fortune = fortune || line == kFortuneSeparator;
    }
    std::vector<Text> texts;
    Text text;
    for (const std::string& line : lines) {
        if (fortune ? line == kFortuneSeparator : IsBlank(line)) {
            Keep(std::move(text), texts);
            text.clear();
        } else {
            text.push_back(line);
        }
    }
    Keep(std::move(text), texts);
    return texts;
}

std::int32_t WriteImportedTexts(const std::vector<Text>& texts, engine::LineWriter& output) {
    output.WriteLine(engine::kFilesSection);
    for (std::string_view line : kFixedSettings) {
        output.WriteLine(line);
    }
    output.WriteLine(engine::kHeaderSection);
    output.WriteLine(kImportedHeader);
    output.WriteLine(kCommentLine);
    output.WriteLine("");
    output.WriteLine(engine::kBodySection);
    output.WriteLine(kCommentLine);
    for (const Text& text : texts) {
        for (const std::string& line : text) {
            output.WriteLine(engine::IsCommentLine(line) ? " " + line : line);
        }
        output.WriteLine(kCommentLine);
    }
    return static_cast<std::int32_t>(texts.size());
}

}  // namespace converter
