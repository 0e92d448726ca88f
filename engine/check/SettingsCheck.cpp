// The settings check: the file read through its model (numbered as an editor shows it), its sections, entries,
// attributes and [Files] values, and the bytes of its encoding.
#include "engine/check/SettingsCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "engine/check/CheckMessages.h"
#include "engine/check/DrawnLetters.h"
#include "engine/check/TargetCheck.h"
#include "engine/draw/Selection.h"
#include "engine/forms/Letters.h"
#include "engine/model/EntryAttributes.h"
#include "engine/model/LineFile.h"
#include "engine/model/Messages.h"
#include "engine/model/Settings.h"
#include "engine/model/SettingsFile.h"
#include "engine/writing/TargetSettings.h"
#include "platform/AsciiCase.h"
#include "platform/File.h"
#include "platform/PathParts.h"
#include "platform/ProfileSyntax.h"
#include "platform/System.h"
#include "platform/Utf8.h"

namespace engine {
namespace {

constexpr std::size_t kLongestLine = 80;
constexpr std::size_t kLongestEntry = 4;
// A file lists no more findings of one kind than this; the rest it counts, so that memory stays flat in the size.
constexpr std::size_t kFindingsOfAKind = 100;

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

// A line is checked in this many of its first characters (its length in full); a line of the model is no more.
constexpr std::size_t kCheckLineKeep = 64 * 1024;
constexpr std::size_t kSurveyPiece = 64 * 1024;

// What the check needs to know of the whole file before its lines: its mark, whether any UTF-8 character stands in
// it, and its [Files] section. One pass over the bytes, a piece at a time.
struct Survey {
    bool utf16 = false;
    bool utf8 = false;
    FilesSection files;
};

Survey SurveyBytes(platform::File& file) {
    Survey survey;
    FilesSectionReader files;
    std::string piece(kSurveyPiece, '\0');
    std::string window;  // the last bytes of the piece before, where a character may start, and this piece
    bool first = true;
    while (const std::size_t got = file.Read(piece.data(), piece.size())) {
        const std::string_view bytes(piece.data(), got);
        if (first) {
            survey.utf16 = platform::StartsWithUtf16Mark(bytes);
            survey.utf8 = bytes.starts_with(platform::kUtf8ByteOrderMark);
            first = false;
        }
        files.Feed(bytes);
        if (!survey.utf8) {
            window.append(bytes);
            survey.utf8 = HasMultiByteUtf8(window);
            window.erase(0, window.size() - std::min<std::size_t>(window.size(), 3));
        }
    }
    survey.files = files.Finish([&file](std::uint64_t offset) {
        char bytes[2] = {};
        return file.Seek(offset) ? std::string(bytes, file.Read(bytes, sizeof bytes)) : std::string();
    });
    return survey;
}

struct CheckedLine {
    std::string text;
    std::size_t number;        // the editor's number of the line where it starts
    std::uint64_t length = 0;  // all of its bytes, of which text may keep only the first
};

// What findings of one kind share: their text without its numbers and quoted words.
std::string KindOf(std::string_view text) {
    std::string kind;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && !std::isdigit(static_cast<unsigned char>(c))) {
            kind += c;
        }
    }
    return kind;
}

// Findings of one kind of check come after those of the kinds before at the same line, as the report lists them.
enum class Stage { kLineEnds, kEncoding, kDrawKey, kSections, kFilesPlace, kSettings };

struct StagedFinding {
    Finding finding;
    Stage stage;
};

// The check over the model's walk: each line, header and entry looked at as it comes and let go.
class Checker final : public SettingsFileVisitor {
public:
    Checker(std::string path, Survey survey, TSettings settings, TargetSettings targets)
        : path_(std::move(path)),
          utf8_(survey.utf8),
          files_(std::move(survey.files)),
          settings_(std::move(settings)),
          targets_(std::move(targets)) {
        for (const Target& target : targets_.targets) {
            wantLetters_ = wantLetters_ || !target.charsetKey.empty();
        }
        TakeDrawKey();
    }

    void Line(std::uint64_t number, const TextLine& where, LineRole role, const std::string& text) override {
        const CheckedLine line{text, static_cast<std::size_t>(where.editorLine), where.place.length};
        CheckLineEnd(where);
        CheckEncoding(line);
        if (files_.editorLine != 0 && where.place.offset <= files_.offset &&
            files_.offset < where.place.offset + where.place.length) {
            filesLine_ = number;
            filesRole_ = role;
            filesEntry_ = entries_ + (inEntry_ ? 1 : 0);
        }
        switch (role) {
            case LineRole::kOther:
                CheckSectionName(line);
                break;
            case LineRole::kHeaderSection:
                header_ = {};
                header_.sectionLine = line.number;
                break;
            case LineRole::kHeaderText:
                HeaderLine(line);
                break;
            case LineRole::kComment:
                comment_ = line;
                inEntry_ = true;
                break;
            case LineRole::kBodyText:
                if (inEntry_) {
                    CheckLength(line);
                    if (wantLetters_) {
                        letters_.AddEntryLine(line.text);
                    }
                }
                break;
            case LineRole::kBodySection:
                body_ = true;
                break;
            case LineRole::kHeaderEnd:
                break;
        }
    }

    void Header(const HeaderText& header) override {
        ++headers_;
        if (!header.closed || header_.ranOverBody) {
            Add(header_.sectionLine, std::string(kCheckHeaderOpen));
        }
        if (!header_.separator) {
            if (header_.blankless) {
                Add(*header_.blankless, std::string(kCheckSeparatorBlank));
            } else {
                Add(header_.sectionLine, std::string(kCheckNoSeparator));
            }
        }
        headerRanOverBody_ = headerRanOverBody_ || header_.ranOverBody;
    }

    void EntryRead(std::uint64_t k, const BodyEntry& entry) override {
        entries_ = k;
        lastEntryComment_ = entry.commentLine;
        CheckAttributes(comment_, true);
        if (entry.text.count > kLongestEntry) {
            Add(comment_.number, "entry " + std::to_string(k) + " is " + std::to_string(entry.text.count) +
                                     std::string(kCheckLongEntry));
        }
        KeepEntryTarget(entry);
        if (wantLetters_) {
            letters_.EndEntry(entry.attributes.target);
        }
    }

    std::vector<Finding> Finish(const SettingsFile& file) {
        if (headers_ == 0) {
            Add(0, std::string(kCheckNoHeader));
        }
        if (body_) {
            // Lines after a last comment line that opens no entry are empty, so no length to check.
            if (file.lastCommentLine != 0 && lastEntryComment_ != file.lastCommentLine) {
                CheckAttributes(comment_, false);
            }
        } else if (!headerRanOverBody_) {
            Add(0, std::string(kCheckNoBody));
        }
        stage_ = Stage::kFilesPlace;
        CheckFilesPlace();
        stage_ = Stage::kSettings;
        CheckSettings();
        for (const auto& [kind, seen] : kinds_) {
            if (seen.count > kFindingsOfAKind) {
                findings_.push_back(
                    {{seen.lastLine, std::string(kCheckMoreLikeIt) + std::to_string(seen.count - kFindingsOfAKind) +
                                         std::string(kCheckMoreLikeItEnd)},
                     seen.stage});
            }
        }
        std::stable_sort(findings_.begin(), findings_.end(), [](const StagedFinding& a, const StagedFinding& b) {
            return a.finding.line != b.finding.line ? a.finding.line < b.finding.line : a.stage < b.stage;
        });
        std::vector<Finding> findings;
        for (StagedFinding& staged : findings_) {
            findings.push_back(std::move(staged.finding));
        }
        return findings;
    }

private:
    // The header text being walked.
    struct HeaderState {
        std::size_t sectionLine = 0;
        std::optional<std::size_t> separator, blankless;
        bool ranOverBody = false;
    };

    // How many findings of a kind came, and where the last one listed stands.
    struct KindSeen {
        std::uint64_t count = 0;
        std::size_t lastLine = 0;
        Stage stage = Stage::kSections;
    };

    void Add(std::size_t line, std::string text) {
        KindSeen& seen = kinds_[KindOf(text)];
        if (++seen.count > kFindingsOfAKind) {
            return;
        }
        seen.lastLine = line;
        seen.stage = stage_;
        findings_.push_back({{line, std::move(text)}, stage_});
    }

    void AddAt(Stage stage, std::size_t line, std::string text) {
        const Stage current = stage_;
        stage_ = stage;
        Add(line, std::move(text));
        stage_ = current;
    }

    // The first line with a line feed that ends no line, and the first line end unlike the file's first one.
    void CheckLineEnd(const TextLine& line) {
        if (line.place.lineFeeds > 0 && !loneLineFeedReported_) {
            AddAt(Stage::kLineEnds, line.editorLine, std::string(kCheckLoneLineFeed));
            loneLineFeedReported_ = true;
        }
        if (line.place.end == LineEnd::kNone) {
            return;
        }
        if (!firstEnd_) {
            firstEnd_ = line.place.end;
        } else if (*firstEnd_ != line.place.end && !mixReported_) {
            AddAt(Stage::kLineEnds, line.editorLine + line.place.lineFeeds,
                  std::string(kCheckMixedEnds) + EndName(line.place.end) + std::string(kCheckMixedEndsMiddle) +
                      EndName(*firstEnd_));
            mixReported_ = true;
        }
    }

    static std::string EndName(LineEnd end) {
        return end == LineEnd::kLf ? "LF alone" : end == LineEnd::kCrLf ? "CR LF" : "CR alone";
    }

    void CheckEncoding(const CheckedLine& line) {
        std::string_view bytes = line.text;
        if (utf8_) {
            if (!platform::IsUtf8(bytes)) {
                AddAt(Stage::kEncoding, line.number, std::string(kCheckInvalidUtf8));
            }
            return;
        }
        for (unsigned char c : bytes) {
            if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", c);
                AddAt(Stage::kEncoding, line.number,
                      std::string(kCheckInvalidAnsi) + hex + std::string(kCheckInvalidAnsiEnd));
                return;
            }
        }
    }

    void CheckLength(const CheckedLine& line) {
        if (line.length > kLongestLine) {
            Add(line.number, std::to_string(line.length) + std::string(kCheckLongLine));
        }
    }

    // A line the writer takes for no section that its user may have meant for one.
    void CheckSectionName(const CheckedLine& line) {
        std::optional<std::string_view> name = platform::SectionName(line.text);
        if (name && (platform::SameName(*name, "Header") || platform::SameName(*name, "Body"))) {
            Add(line.number, Quoted(platform::TrimBlanks(line.text)) + std::string(kCheckNotASection));
        }
    }

    // A line of a header text: its length, and whether it is the separator or runs on over a [Body] line.
    void HeaderLine(const CheckedLine& line) {
        CheckLength(line);
        if (wantLetters_) {
            letters_.AddHeaderLine(line.text);
        }
        header_.ranOverBody = header_.ranOverBody || std::string_view(line.text).starts_with(kBodySection);
        if (line.text == "-- ") {
            header_.separator = line.number;
        } else if (line.text == "--") {
            header_.blankless = header_.blankless ? header_.blankless : line.number;
        }
    }

    // The entries the targets' check needs: the first for each target, and each for a target that is not named,
    // which it reports.
    void KeepEntryTarget(const BodyEntry& entry) {
        const int target = entry.attributes.target;
        const bool first = std::none_of(entryTargets_.begin(), entryTargets_.end(),
                                        [target](const EntryTarget& kept) { return kept.target == target; });
        if (first || (target != kEveryTarget && !TargetNumbered(targets_, target))) {
            entryTargets_.push_back({comment_.number, target});
        }
    }

    // The profile reader takes the first [Files] section wherever it stands, even past a Ctrl-Z, while the writer
    // copies its lines where they fall in a header text or an entry.
    void CheckFilesPlace() {
        if (files_.editorLine == 0) {
            return;
        }
        const std::size_t line = files_.editorLine;
        if (filesLine_ == 0) {
            Add(line, std::string(kCheckFilesAfterEnd));
        } else if (filesRole_ == LineRole::kHeaderSection || filesRole_ == LineRole::kHeaderText ||
                   filesRole_ == LineRole::kHeaderEnd) {
            Add(line, std::string(kCheckFilesInHeader));
        } else if (filesRole_ == LineRole::kBodyText && filesEntry_ != 0 && filesEntry_ <= entries_) {
            Add(line,
                std::string(kCheckFilesInEntry) + std::to_string(filesEntry_) + std::string(kCheckFilesInEntryEnd));
        }
    }

    // The targets' sets, kinds, templates and charsets, from the model's entries and texts.
    void CheckNewerTargets() {
        TargetCheckInput targets{
            path_,
            settings_,
            targets_,
            drawActive_,
            std::move(entryTargets_),
            wantLetters_ ? &letters_ : nullptr,
            [this](std::string_view key) { return KeyLine(key); },
            [this](const std::string& key, const std::string& path) { CheckTarget(key.c_str(), path); }};
        for (Finding& finding : CheckTargets(targets)) {
            Add(finding.line, std::move(finding.text));
        }
    }

    void CheckAttributes(const CheckedLine& comment, bool opensEntry) {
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
        if (target.empty()) {
            return;
        }
        const std::string folder = platform::FolderOf(target);
        if (!platform::FolderExists(folder)) {
            Add(KeyLine(key), std::string(key) + std::string(kCheckNoFolder) + folder);
        }
    }

    void CheckSettings() {
        if (files_.editorLine == 0) {
            Add(0, std::string(kCheckNoFiles));
        }
        CheckTarget("SigFile", settings_.SigFile);
        CheckTarget("Sig2File", settings_.Sig2File);
        CheckNewerTargets();
        if (!platform::FileExists(settings_.MailClient)) {
            Add(KeyLine("MailClient"), std::string(kCheckNoMailClient) + settings_.MailClient);
        }
        if (settings_.Sigs >= 0) {
            const std::uint64_t drawn = std::max<std::uint64_t>(settings_.Sigs, 1);
            const std::string start =
                "Sigs=" + std::to_string(settings_.Sigs) + " but the body holds " + std::to_string(entries_);
            if (static_cast<std::uint64_t>(settings_.Sigs) > entries_) {
                Add(KeyLine("Sigs"), start + std::string(drawActive_ ? kCheckSigsLargerDrawn : kCheckSigsLarger));
            } else if (drawn < entries_) {
                Add(KeyLine("Sigs"),
                    start + std::string(kCheckSigsSmaller) + std::to_string(drawn) + std::string(kCheckSigsSmallerEnd));
            }
        }
    }

    // Attributes count only with a known Draw key; an unknown one is reported once, at its line.
    void TakeDrawKey() {
        const std::optional<DrawKind> kind = ParseDrawKind(settings_.Draw);
        drawActive_ = kind && *kind != DrawKind::kClassic;
        if (!kind) {
            AddAt(Stage::kDrawKey, KeyLine(kDrawKey),
                  std::string(kCheckUnknownDraw) + settings_.Draw + std::string(kCheckUnknownDrawEnd));
        }
    }

    std::string path_;
    bool utf8_;
    FilesSection files_;
    TSettings settings_;
    TargetSettings targets_;
    bool drawActive_ = false;
    Stage stage_ = Stage::kSections;
    std::vector<StagedFinding> findings_;
    std::map<std::string, KindSeen> kinds_;

    std::optional<LineEnd> firstEnd_;
    bool loneLineFeedReported_ = false;
    bool mixReported_ = false;

    HeaderState header_;
    std::uint64_t headers_ = 0;
    bool headerRanOverBody_ = false;
    bool body_ = false;
    CheckedLine comment_{"", 0};  // the body's last comment line so far
    bool inEntry_ = false;        // a comment line of the body has been passed
    std::uint64_t entries_ = 0;
    std::uint64_t lastEntryComment_ = 0;
    std::vector<EntryTarget> entryTargets_;

    std::uint64_t filesLine_ = 0;  // the model's line that holds the [Files] section line; 0: none
    LineRole filesRole_ = LineRole::kOther;
    std::uint64_t filesEntry_ = 0;  // the entry whose text it would be, if it is one

    bool wantLetters_ = false;
    DrawnLetters letters_;
};

}  // namespace

std::vector<Finding> CheckSettingsFile(const std::string& settingsPath) {
    SettingsRead read;
    return CheckSettingsFile(settingsPath, read, nullptr);
}

std::vector<Finding> CheckSettingsFile(const std::string& settingsPath, SettingsRead& read,
                                       const std::function<void(LineReader& input)>& lines) {
    platform::ErrorNumber error = platform::kNoError;
    // Opened once, as the profile reader opens a file, for every reading of it.
    platform::File file = platform::File::OpenForSharedReading(settingsPath, error);
    if (error != platform::kNoError) {
        return {{0, std::string(kCheckNoFile) + std::to_string(error) + ")"}};
    }
    Survey survey = SurveyBytes(file);
    read.opened = true;
    read.settings = LoadRotatorSettings(file);
    read.targets = LoadTargetSettings(file, read.settings.Settings);
    // A file saved as UTF-16 is refused whole; lines still reads it as the programs would.
    const bool utf16 = survey.utf16;
    // The target keys read only SigFile and Sig2File of the settings, which the launcher's and the rotator's share.
    Checker checker(settingsPath, std::move(survey), LauncherSettingsOf(read.settings), read.targets);
    // The structure as every program reads it; Sigs counts only in the fingerprint, which the check does not use.
    SettingsFile model;
    if (file.Rewind()) {
        LineReader input(std::move(file));
        if (!utf16) {
            model = WalkSettingsFile(input, 0, checker, kCheckLineKeep);
        }
        if (lines && (utf16 || input.Rewind())) {
            lines(input);
        }
    }
    if (utf16) {
        return {{0, std::string(kCheckUtf16)}};
    }
    return checker.Finish(model);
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
