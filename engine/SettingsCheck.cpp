// The settings check: the file read through its model (numbered as an editor shows it), its sections, entries,
// attributes and [Files] values, and the bytes of its encoding.
#include "engine/SettingsCheck.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/CheckMessages.h"
#include "engine/EntryAttributes.h"
#include "engine/LineFile.h"
#include "engine/Messages.h"
#include "engine/ReadToEnd.h"
#include "engine/Selection.h"
#include "engine/Settings.h"
#include "engine/SettingsFile.h"
#include "engine/TargetCheck.h"
#include "platform/File.h"
#include "platform/ProfileSyntax.h"
#include "platform/System.h"
#include "platform/Utf8.h"

namespace engine {
namespace {

constexpr std::size_t kLongestLine = 80;
constexpr std::size_t kLongestEntry = 4;

struct Line {
    std::string text;
    std::size_t number;  // the editor's number of the line where it starts
};

bool StartsWith(std::string_view line, std::string_view start) { return line.substr(0, start.size()) == start; }

std::string Quoted(std::string_view text) { return std::string("\"").append(text).append("\""); }

// Whether a character of two to four bytes, as UTF-8 has them, stands anywhere in text.
bool HasMultiByteUtf8(std::string_view text) {
    constexpr std::size_t kLongest = 4;
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (std::size_t length = 2; static_cast<unsigned char>(text[at]) >= 0x80 && length <= kLongest; ++length) {
            if (at + length <= text.size() && platform::IsUtf8(text.substr(at, length))) {
                return true;
            }
        }
    }
    return false;
}

class Checker {
public:
    Checker(std::string path, std::string bytes, SettingsFile file)
        : path_(std::move(path)), bytes_(std::move(bytes)), file_(std::move(file)), files_(ReadFilesSection(bytes_)) {}

    std::vector<Finding> Run(const std::vector<TextLine>& lines) {
        if (StartsWith(bytes_, "\xFF\xFE") || StartsWith(bytes_, "\xFE\xFF")) {
            Add(0, std::string(kCheckUtf16));
            return findings_;
        }
        TakeLines(lines);
        CheckEncoding();
        TakeDrawKey();
        CheckSections();
        CheckSettings();
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        return findings_;
    }

private:
    void Add(std::size_t line, std::string text) { findings_.push_back({line, std::move(text)}); }

    // The lines as the model has them, each with the number an editor shows it under, and their line ends.
    void TakeLines(const std::vector<TextLine>& lines) {
        std::optional<LineEnd> firstEnd;
        bool loneLineFeedReported = false, mixReported = false;
        for (const TextLine& line : lines) {
            lines_.push_back(
                {bytes_.substr(line.place.offset, line.place.length), static_cast<std::size_t>(line.editorLine)});
            if (line.place.lineFeeds > 0 && !loneLineFeedReported) {
                Add(line.editorLine, std::string(kCheckLoneLineFeed));
                loneLineFeedReported = true;
            }
            if (line.place.end == LineEnd::kNone) {
                continue;
            }
            if (!firstEnd) {
                firstEnd = line.place.end;
            } else if (*firstEnd != line.place.end && !mixReported) {
                Add(line.editorLine + line.place.lineFeeds, std::string(kCheckMixedEnds) + EndName(line.place.end) +
                                                                std::string(kCheckMixedEndsMiddle) +
                                                                EndName(*firstEnd));
                mixReported = true;
            }
        }
        filesModelLine_ = files_.editorLine != 0 ? ModelLineAt(files_.offset, lines) : 0;
    }

    static std::string EndName(LineEnd end) {
        return end == LineEnd::kLf ? "LF alone" : end == LineEnd::kCrLf ? "CR LF" : "CR alone";
    }

    void CheckEncoding() {
        std::string_view text = bytes_;
        const bool marked = StartsWith(text, platform::kUtf8ByteOrderMark);
        const bool utf8 = marked || HasMultiByteUtf8(text);
        for (const Line& line : lines_) {
            std::string_view bytes = line.text;
            if (utf8) {
                if (!platform::IsUtf8(bytes)) {
                    Add(line.number, std::string(kCheckInvalidUtf8));
                }
                continue;
            }
            for (unsigned char c : bytes) {
                if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "0x%02X", c);
                    Add(line.number, std::string(kCheckInvalidAnsi) + hex + std::string(kCheckInvalidAnsiEnd));
                    break;
                }
            }
        }
    }

    void CheckLength(const Line& line) {
        if (line.text.size() > kLongestLine) {
            Add(line.number, std::to_string(line.text.size()) + std::string(kCheckLongLine));
        }
    }

    // Line n of the model, as the line reader splits them; the check splits the same way.
    const Line& ModelLine(std::uint64_t n) const { return lines_[static_cast<std::size_t>(n - 1)]; }

    // The sections as the model has them, which is what the writer copies.
    void CheckSections() {
        std::vector<bool> inHeader(lines_.size() + 1, false);
        bool headerRanOverBody = false;
        for (const HeaderText& header : file_.headers) {
            headerRanOverBody = CheckHeader(header) || headerRanOverBody;
            for (std::uint64_t n = header.sectionLine; n <= header.text.first + header.text.count && n <= lines_.size();
                 ++n) {
                inHeader[n] = true;
            }
        }
        if (file_.headers.empty()) {
            Add(0, std::string(kCheckNoHeader));
        }
        const std::uint64_t beforeBody = file_.bodyLine != 0 ? file_.bodyLine : lines_.size() + 1;
        for (std::uint64_t n = 1; n < beforeBody && n <= lines_.size(); ++n) {
            const Line& line = ModelLine(n);
            std::optional<std::string_view> name = platform::SectionName(line.text);
            if (!inHeader[n] && name && (platform::SameName(*name, "Header") || platform::SameName(*name, "Body"))) {
                Add(line.number, Quoted(platform::TrimBlanks(line.text)) + std::string(kCheckNotASection));
            }
        }
        if (file_.bodyLine != 0) {
            CheckBody();
        } else if (!headerRanOverBody) {
            Add(0, std::string(kCheckNoBody));
        }
        CheckFilesPlace(inHeader);
    }

    // A header text: its lines, its separator and its end; true when it runs on over a [Body] line.
    bool CheckHeader(const HeaderText& header) {
        std::optional<std::size_t> separator, blankless;
        bool ranOverBody = false;
        for (std::uint64_t n = header.text.first; n < header.text.first + header.text.count; ++n) {
            const Line& line = ModelLine(n);
            CheckLength(line);
            ranOverBody = ranOverBody || StartsWith(line.text, kBodySection);
            if (line.text == "-- ") {
                separator = line.number;
            } else if (line.text == "--") {
                blankless = blankless ? blankless : line.number;
            }
        }
        const std::size_t sectionLine = ModelLine(header.sectionLine).number;
        if (!header.closed || ranOverBody) {
            Add(sectionLine, std::string(kCheckHeaderOpen));
        }
        if (!separator) {
            if (blankless) {
                Add(*blankless, std::string(kCheckSeparatorBlank));
            } else {
                Add(sectionLine, std::string(kCheckNoSeparator));
            }
        }
        return ranOverBody;
    }

    void CheckBody() {
        for (const BodyEntry& entry : file_.entries) {
            CheckAttributes(ModelLine(entry.commentLine), true);
            for (std::uint64_t n = entry.text.first; n < entry.text.first + entry.text.count; ++n) {
                CheckLength(ModelLine(n));
            }
            if (entry.text.count > kLongestEntry) {
                const std::size_t k = static_cast<std::size_t>(&entry - file_.entries.data()) + 1;
                Add(ModelLine(entry.commentLine).number, "entry " + std::to_string(k) + " is " +
                                                             std::to_string(entry.text.count) +
                                                             std::string(kCheckLongEntry));
            }
        }
        if (file_.lastCommentLine != 0 &&
            (file_.entries.empty() || file_.entries.back().commentLine != file_.lastCommentLine)) {
            CheckAttributes(ModelLine(file_.lastCommentLine), false);
            // Lines after a last comment line that opens no entry are empty, so no length to check.
        }
    }

    // The model's line that holds the byte at offset; 0 past the end of the lines, after a Ctrl-Z.
    std::uint64_t ModelLineAt(std::uint64_t offset, const std::vector<TextLine>& lines) const {
        const auto after =
            std::upper_bound(lines.begin(), lines.end(), offset,
                             [](std::uint64_t at, const TextLine& line) { return at < line.place.offset; });
        if (after == lines.begin()) {
            return 0;
        }
        const LinePlace& place = std::prev(after)->place;
        return offset < place.offset + place.length ? static_cast<std::uint64_t>(after - lines.begin()) : 0;
    }

    // The profile reader takes the first [Files] section wherever it stands, even past a Ctrl-Z, while the writer
    // copies its lines where they fall in a header text or an entry.
    void CheckFilesPlace(const std::vector<bool>& inHeader) {
        if (files_.editorLine == 0) {
            return;
        }
        const std::size_t line = files_.editorLine;
        const std::uint64_t files = filesModelLine_;
        if (files == 0) {
            Add(line, std::string(kCheckFilesAfterEnd));
            return;
        }
        if (inHeader[files]) {
            Add(line, std::string(kCheckFilesInHeader));
            return;
        }
        for (std::size_t k = 0; file_.bodyLine != 0 && files > file_.bodyLine && k < file_.entries.size(); ++k) {
            const BodyEntry& entry = file_.entries[k];
            if (files > entry.commentLine && files < entry.text.first + entry.text.count) {
                Add(line, std::string(kCheckFilesInEntry) + std::to_string(k + 1) + std::string(kCheckFilesInEntryEnd));
                return;
            }
        }
    }

    // The targets' sets, kinds, templates and charsets, from the model's entries and texts.
    void CheckNewerTargets(const TSettings& settings) {
        TargetCheckInput targets{
            path_,
            settings,
            drawActive_,
            {},
            {},
            [this](std::string_view key) { return KeyLine(key); },
            [this](const std::string& key, const std::string& path) { CheckTarget(key.c_str(), path); }};
        const auto addTexts = [&](const LineSpan& span, std::string& texts) {
            for (std::uint64_t n = span.first; n < span.first + span.count; ++n) {
                (texts += ModelLine(n).text) += '\n';
            }
        };
        for (const HeaderText& header : file_.headers) {
            addTexts(header.text, targets.header);
        }
        for (const BodyEntry& entry : file_.entries) {
            targets.entries.push_back({ModelLine(entry.commentLine).number, entry.attributes.target, {}});
            addTexts(entry.text, targets.entries.back().text);
        }
        for (Finding& finding : CheckTargets(targets)) {
            findings_.push_back(std::move(finding));
        }
    }

    void CheckAttributes(const Line& comment, bool opensEntry) {
        const ParsedAttributes parsed = ParseAttributes(comment.text);
        if (!opensEntry) {
            if (!parsed.known.empty()) {
                Add(comment.number, std::string(kCheckAttributeNoEntry));
            }
            return;
        }
        if (!drawActive_) {
            for (const std::string& known : parsed.known) {
                Add(comment.number, Quoted(known) + std::string(kCheckAttributeUnused));
            }
            return;
        }
        for (const AttributeProblem& problem : parsed.problems) {
            Add(comment.number, problem.unknownName ? std::string(kCheckUnknownAttribute) + Quoted(problem.word)
                                                    : std::string(kCheckAttributeStart) + Quoted(problem.word) +
                                                          std::string(kCheckAttributeValue));
        }
    }

    // The line of a key in the first [Files] section, or 0 where it is not there (its default applies).
    std::size_t KeyLine(std::string_view key) const {
        const FilesKey* line = FindFilesKey(files_, key);
        return line != nullptr ? line->editorLine : 0;
    }

    void CheckTarget(const char* key, const std::string& target) {
        const std::string::size_type separator = target.rfind(platform::PathSeparator());
        if (target.empty() || separator == std::string::npos || separator == 0) {
            return;
        }
        const std::string folder = target.substr(0, separator);
        // "C:" alone is the drive's current folder, which is there.
        if (!(folder.size() == 2 && folder[1] == ':') && !platform::FolderExists(folder)) {
            Add(KeyLine(key), std::string(key) + std::string(kCheckNoFolder) + folder);
        }
    }

    void CheckSettings() {
        if (files_.editorLine == 0) {
            Add(0, std::string(kCheckNoFiles));
        }
        const TSettings settings = LoadSettings(path_);
        CheckTarget("SigFile", settings.SigFile);
        CheckTarget("Sig2File", settings.Sig2File);
        CheckNewerTargets(settings);
        if (!platform::FileExists(settings.MailClient)) {
            Add(KeyLine("MailClient"), std::string(kCheckNoMailClient) + settings.MailClient);
        }
        if (settings.Sigs >= 0) {
            const std::size_t drawn = std::max<std::size_t>(settings.Sigs, 1);
            const std::string start =
                "Sigs=" + std::to_string(settings.Sigs) + " but the body holds " + std::to_string(file_.entries.size());
            if (static_cast<std::size_t>(settings.Sigs) > file_.entries.size()) {
                Add(KeyLine("Sigs"), start + std::string(drawActive_ ? kCheckSigsLargerDrawn : kCheckSigsLarger));
            } else if (drawn < file_.entries.size()) {
                Add(KeyLine("Sigs"),
                    start + std::string(kCheckSigsSmaller) + std::to_string(drawn) + std::string(kCheckSigsSmallerEnd));
            }
        }
    }

    // Attributes count only with a known Draw key; an unknown one is reported once, at its line.
    void TakeDrawKey() {
        const std::string draw = LoadSettings(path_).Draw;
        const std::optional<DrawKind> kind = ParseDrawKind(draw);
        drawActive_ = kind && *kind != DrawKind::kClassic;
        if (!kind) {
            Add(KeyLine(kDrawKey), std::string(kCheckUnknownDraw) + draw + std::string(kCheckUnknownDrawEnd));
        }
    }

    std::string path_;
    std::string bytes_;
    std::vector<Line> lines_;
    std::vector<Finding> findings_;
    SettingsFile file_;
    FilesSection files_;
    std::uint64_t filesModelLine_ = 0;  // the model's line that holds the [Files] section line; 0: none
    bool drawActive_ = false;
};

}  // namespace

std::vector<Finding> CheckSettingsFile(const std::string& settingsPath) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForReading(settingsPath, error);
    if (error != platform::kNoError) {
        return {{0, std::string(kCheckNoFile) + std::to_string(error) + ")"}};
    }
    std::string bytes = ReadToEnd(file).value_or("");
    // The structure as every program reads it; Sigs counts only in the fingerprint, which the check does not use.
    SettingsFile model;
    std::vector<TextLine> lines;
    if (file.Rewind()) {
        LineReader input(std::move(file));
        model = ReadSettingsFile(input, 0, &lines);
        input.Close();
    }
    // Windows' profile reader cannot open a file that is open for reading like this.
    file.Close();
    Checker checker(settingsPath, std::move(bytes), std::move(model));
    return checker.Run(lines);
}

std::string CheckReport(const std::string& settingsPath, const std::vector<Finding>& findings) {
    if (findings.empty()) {
        return settingsPath + std::string(kCheckNothingFound);
    }
    std::string report;
    for (const Finding& finding : findings) {
        report.append(report.empty() ? "" : "\r").append(settingsPath);
        if (finding.line) {
            report.append(":").append(std::to_string(finding.line));
        }
        report.append(": ").append(finding.text);
    }
    return report;
}

}  // namespace engine
