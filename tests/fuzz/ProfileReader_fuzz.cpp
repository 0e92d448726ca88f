// Fuzzes the POSIX [Files] reader over arbitrary settings files, its line splitter fed in pieces of any size, and
// the number conversion over arbitrary texts.
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/model/NumberText.h"
#include "engine/model/Settings.h"
#include "platform/ProfileSyntax.h"
#include "platform/System.h"

namespace {

using fuzzing::Require;

constexpr std::array<const char*, 8> kKeys{"MailClient", "CmdLine", "SigFile", "Sig2File",
                                           "Time",       "Auto",    "Sigs",    "Rev"};
constexpr const char* kDefault = "default";
constexpr std::size_t kValueRoom = 1023;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool IsHexDigits(std::string_view text) {
    return text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// The number rules read plainly, with the C library doing the arithmetic.
std::optional<std::int32_t> ModelNumber(std::string_view given) {
    std::string text(given);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text = "$" + text.substr(2);
    }
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    if (!text.empty() && text.front() == '$') {
        std::string digits = text.substr(1);
        if (digits.empty() || digits.size() > 8 || !IsHexDigits(digits)) return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
    }
    const std::size_t signs = !text.empty() && (text.front() == '+' || text.front() == '-') ? 1 : 0;
    if (text.size() == signs || text.find_first_not_of("0123456789", signs) != std::string::npos) {
        return std::nullopt;
    }
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

void CheckNumber(std::string_view text) {
    const std::optional<std::int32_t> number = engine::ParseNumber(text);
    Require(number == ModelNumber(text), "ParseNumber follows the number rules");
    if (number) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(*number));
        Require(engine::ParseNumber(std::to_string(*number)) == number, "a number reads back from its decimal");
        Require(engine::ParseNumber(std::string("$") + hex) == number, "a number reads back from its $ form");
        Require(engine::ParseNumber(std::string("0x") + hex) == number, "a number reads back from its 0x form");
    }
}

struct SplitLine {
    std::string text;
    std::uint64_t editorLine, start, textStart, textEnd, next;
    bool ended;
    bool operator==(const SplitLine&) const = default;
};

std::vector<SplitLine> LinesInPieces(std::string_view file, std::size_t piece) {
    std::vector<SplitLine> lines;
    const platform::ProfileLineSplitter::Visit visit = [&lines](const platform::ProfileLine& line) {
        lines.push_back(
            {std::string(line.text), line.editorLine, line.start, line.textStart, line.textEnd, line.next, line.ended});
        return true;
    };
    platform::ProfileLineSplitter splitter;
    // The first piece holds the mark, as any read of a file does.
    std::size_t first = std::max<std::size_t>(piece, 3);
    for (std::size_t at = 0; at < file.size(); at += at == 0 ? first : piece) {
        splitter.Feed(file.substr(at, at == 0 ? first : piece), visit);
    }
    splitter.Finish(visit);
    return lines;
}

// The profile reader gets the file in pieces of its buffer's size: where a piece ends changes no line.
void CheckPieces(std::string_view file) {
    const std::vector<SplitLine> whole = LinesInPieces(file, file.size() + 1);
    Require(LinesInPieces(file, 1) == whole && LinesInPieces(file, 7) == whole,
            "the lines are the same in pieces of any size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string_view file = fuzzing::AsText(data + 1, size - 1);
    CheckNumber(file.substr(0, 64));
    CheckPieces(file);
    const std::string path = fuzzing::Folder().Path("Orvo.ini");
    fuzzing::Folder().Write("Orvo.ini", std::string(file));

    const char* key = kKeys[data[0] % kKeys.size()];
    const std::string value = platform::ProfileString("Files", key, kDefault, path);
    Require(value.size() <= kValueRoom, "a value fits the 1024-character buffer");
    Require(value.find('\n') == std::string::npos, "a value ends at its line feed");
    const std::string lowerFile = Lower(file);
    if (lowerFile.find(Lower(key)) == std::string::npos || lowerFile.find("files") == std::string::npos) {
        Require(value == kDefault, "a file without the section or the key gives the default");
    }
    CheckNumber(value);

    const engine::TSettings settings = engine::LoadRotatorSettings(path).Settings;
    Require(settings.CmdLine.size() <= engine::kMaxTextLength, "the parameters are cut to 255 characters");
    // A path is kept whole, so that one too long is refused rather than cut into another file's name.
    for (const std::string* path : {&settings.MailClient, &settings.SigFile, &settings.Sig2File}) {
        Require(path->size() <= 1023, "a path setting is one whole profile value");
    }
    return 0;
}
