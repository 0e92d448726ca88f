// The settings check: the file read by the line rules (numbered as an editor shows it), its sections, entries,
// attributes and [Files] values, and the bytes of its encoding.
#include "engine/SettingsCheck.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/CheckMessages.h"
#include "engine/EntryAttributes.h"
#include "engine/LineFile.h"
#include "engine/Selection.h"
#include "engine/Settings.h"
#include "engine/TargetCheck.h"
#include "engine/WholeFile.h"
#include "platform/File.h"
#include "platform/LineEnds.h"
#include "platform/ProfileSyntax.h"
#include "platform/System.h"

namespace engine {
namespace {

constexpr std::string_view kHeaderSection = "[Header]";
constexpr std::string_view kBodySection = "[Body]";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::size_t kLongestLine = 80;
constexpr std::size_t kLongestEntry = 4;
constexpr char kEndOfFile = '\x1a';

struct Line {
    std::string text;
    std::size_t number;  // the editor's number of the line where it starts
};

bool StartsWith(std::string_view line, std::string_view start) { return line.substr(0, start.size()) == start; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The length of the UTF-8 sequence at text[at], or 0 where none starts.
std::size_t Utf8Sequence(std::string_view text, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // Overlong forms, surrogates and values beyond U+10FFFF.
    const unsigned char second = static_cast<unsigned char>(text[at + 1 < text.size() ? at + 1 : at]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90)) {
        return 0;
    }
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = Utf8Sequence(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

bool HasMultiByteUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (Utf8Sequence(text, at) > 1) {
            return true;
        }
    }
    return false;
}

class Checker {
public:
    Checker(std::string path, std::string bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {}

    std::vector<Finding> Run() {
        if (StartsWith(bytes_, "\xFF\xFE") || StartsWith(bytes_, "\xFE\xFF")) {
            Add(0, std::string(kCheckUtf16));
            return findings_;
        }
        SplitLines();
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

    // The lines as the line reader has them, each with the number an editor shows it under.
    void SplitLines() {
        const bool lineFeedEndsLine = platform::TextLineRules().lineFeedEndsLine;
        std::string_view bytes = bytes_;
        bytes = bytes.substr(0, bytes.find(kEndOfFile));
        // The profile reader passes over the mark of a UTF-8 file, and so do the section tests here.
        if (StartsWith(bytes, kUtf8Mark)) {
            bytes.remove_prefix(kUtf8Mark.size());
        }
        std::size_t editorLine = 1;
        std::optional<std::string_view> firstEnd;
        bool loneLineFeedReported = false, mixReported = false;
        std::size_t at = 0;
        while (at < bytes.size()) {
            Line line{"", editorLine};
            while (at < bytes.size() && bytes[at] != '\r' && !(lineFeedEndsLine && bytes[at] == '\n')) {
                if (bytes[at] == '\n') {
                    if (!loneLineFeedReported) {
                        Add(editorLine, std::string(kCheckLoneLineFeed));
                        loneLineFeedReported = true;
                    }
                    ++editorLine;
                }
                line.text.push_back(bytes[at++]);
            }
            if (at < bytes.size()) {
                const bool lineFeedAlone = bytes[at] == '\n';
                const bool withLineFeed = !lineFeedAlone && at + 1 < bytes.size() && bytes[at + 1] == '\n';
                const std::string_view end = lineFeedAlone ? "LF alone" : withLineFeed ? "CR LF" : "CR alone";
                at += withLineFeed ? 2 : 1;
                if (!firstEnd) {
                    firstEnd = end;
                } else if (*firstEnd != end && !mixReported) {
                    Add(editorLine, std::string(kCheckMixedEnds) + std::string(end) +
                                        std::string(kCheckMixedEndsMiddle) + std::string(*firstEnd));
                    mixReported = true;
                }
                ++editorLine;
            }
            lines_.push_back(std::move(line));
        }
    }

    void CheckEncoding() {
        std::string_view text = bytes_;
        const bool marked = StartsWith(text, kUtf8Mark);
        const bool utf8 = marked || HasMultiByteUtf8(text);
        for (const Line& line : lines_) {
            std::string_view bytes = line.text;
            if (utf8) {
                if (!IsValidUtf8(bytes)) {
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

    // The section scan of the writer: header texts up to their comment line, then the body.
    void CheckSections() {
        bool sawHeader = false;
        std::size_t i = 0;
        for (; i < lines_.size() && !StartsWith(lines_[i].text, kBodySection); ++i) {
            const Line& line = lines_[i];
            if (StartsWith(line.text, kHeaderSection)) {
                sawHeader = true;
                i = CheckHeader(i);
            } else if (std::optional<std::string_view> name = platform::SectionName(line.text)) {
                if (platform::SameName(*name, "Files")) {
                    filesLine_ = filesLine_ ? filesLine_ : line.number;
                } else if (platform::SameName(*name, "Header") || platform::SameName(*name, "Body")) {
                    Add(line.number, Quoted(platform::TrimBlanks(line.text)) + std::string(kCheckNotASection));
                }
            }
            if (i >= lines_.size()) {
                break;
            }
        }
        if (!sawHeader) {
            Add(0, std::string(kCheckNoHeader));
        }
        if (i < lines_.size()) {
            CheckBody(i + 1);
        } else if (!headerRanOverBody_) {
            Add(0, std::string(kCheckNoBody));
        }
    }

    // The header text after lines_[section]; gives the index of its closing comment line (or the end).
    std::size_t CheckHeader(std::size_t section) {
        std::optional<std::size_t> separator, blankless;
        std::size_t i = section + 1;
        for (; i < lines_.size() && !IsCommentLine(lines_[i].text); ++i) {
            const Line& line = lines_[i];
            CheckLength(line);
            (texts_ += line.text) += '\n';
            headerRanOverBody_ = headerRanOverBody_ || StartsWith(line.text, kBodySection);
            if (line.text == "-- ") {
                separator = line.number;
            } else if (line.text == "--") {
                blankless = blankless ? blankless : line.number;
            }
        }
        if (i >= lines_.size() || headerRanOverBody_) {
            Add(lines_[section].number, std::string(kCheckHeaderOpen));
        }
        if (!separator) {
            if (blankless) {
                Add(*blankless, std::string(kCheckSeparatorBlank));
            } else {
                Add(lines_[section].number, std::string(kCheckNoSeparator));
            }
        }
        return i;
    }

    void CheckBody(std::size_t first) {
        std::vector<std::size_t> comments;
        bool textAfterLastComment = false;
        for (std::size_t i = first; i < lines_.size(); ++i) {
            if (IsCommentLine(lines_[i].text)) {
                comments.push_back(i);
                textAfterLastComment = false;
            } else if (!comments.empty()) {
                CheckLength(lines_[i]);
                (texts_ += lines_[i].text) += '\n';
                textAfterLastComment = textAfterLastComment || !lines_[i].text.empty();
            }
        }
        for (std::size_t k = 0; k < comments.size(); ++k) {
            const std::size_t end = k + 1 < comments.size() ? comments[k + 1] : lines_.size();
            const bool opensEntry = k + 1 < comments.size() || textAfterLastComment;
            CheckAttributes(lines_[comments[k]], opensEntry);
            if (opensEntry && end - comments[k] - 1 > kLongestEntry) {
                Add(lines_[comments[k]].number, "entry " + std::to_string(k + 1) + " is " +
                                                    std::to_string(end - comments[k] - 1) +
                                                    std::string(kCheckLongEntry));
            }
        }
        entries_ = comments.empty() ? 0 : comments.size() - 1 + (textAfterLastComment ? 1 : 0);
    }

    void CheckAttributes(const Line& comment, bool opensEntry) {
        const ParsedAttributes parsed = ParseAttributes(comment.text);
        if (opensEntry) {
            entryTargets_.push_back({comment.number, parsed.attributes.target});
        }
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
        bool inFiles = false;
        for (const Line& line : lines_) {
            if (std::optional<std::string_view> name = platform::SectionName(line.text)) {
                if (inFiles) {
                    return 0;
                }
                inFiles = platform::SameName(*name, "Files");
            } else if (std::optional<platform::KeyLine> keyLine = platform::SplitKeyLine(line.text);
                       inFiles && keyLine && platform::SameName(keyLine->key, key)) {
                return line.number;
            }
        }
        return 0;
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
        if (!filesLine_) {
            Add(0, std::string(kCheckNoFiles));
        }
        const TSettings settings = LoadSettings(path_);
        CheckTarget("SigFile", settings.SigFile);
        CheckTarget("Sig2File", settings.Sig2File);
        const TargetCheckInput targets{
            path_,
            settings,
            drawActive_,
            entryTargets_,
            texts_,
            [this](std::string_view key) { return KeyLine(key); },
            [this](const std::string& key, const std::string& path) { CheckTarget(key.c_str(), path); }};
        for (Finding& finding : CheckTargets(targets)) {
            findings_.push_back(std::move(finding));
        }
        if (!platform::FileExists(settings.MailClient)) {
            Add(KeyLine("MailClient"), std::string(kCheckNoMailClient) + settings.MailClient);
        }
        if (settings.Sigs >= 0) {
            const std::size_t drawn = std::max<std::size_t>(settings.Sigs, 1);
            const std::string start =
                "Sigs=" + std::to_string(settings.Sigs) + " but the body holds " + std::to_string(entries_);
            if (static_cast<std::size_t>(settings.Sigs) > entries_) {
                Add(KeyLine("Sigs"), start + std::string(kCheckSigsLarger));
            } else if (drawn < entries_) {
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
    std::vector<EntryTarget> entryTargets_;
    std::string texts_;  // of the header and the entries, for the check of the charsets
    std::size_t filesLine_ = 0;
    std::size_t entries_ = 0;
    bool headerRanOverBody_ = false;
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
    // Windows' profile reader cannot open a file that is open for reading like this.
    file.Close();
    Checker checker(settingsPath, std::move(bytes));
    return checker.Run();
}

std::string CheckReport(const std::string& settingsPath, const std::vector<Finding>& findings) {
    if (findings.empty()) {
        return settingsPath + std::string(kCheckNothingFound);
    }
    std::string report;
    for (const Finding& finding : findings) {
        report += (report.empty() ? "" : "\r") + settingsPath +
                  (finding.line ? ":" + std::to_string(finding.line) : std::string()) + ": " + finding.text;
    }
    return report;
}

}  // namespace engine
