// The two passes of a rotation over "Orvo.ini" and the failure reports that end them; where newer keys are set,
// every target from one walk over the file instead: the draws first, then the header text and the drawn entries in
// file order, so that nine targets cost about what one does.
#include "engine/writing/SignatureWriter.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/draw/DrawState.h"
#include "engine/forms/TargetTemplate.h"
#include "engine/forms/TemplateMessages.h"
#include "engine/model/Messages.h"
#include "engine/model/SectionScan.h"
#include "engine/model/SettingsFile.h"
#include "engine/writing/ReplacedFile.h"
#include "engine/writing/TargetMessages.h"
#include "engine/writing/Warning.h"
#include "platform/System.h"
#include "platform/Utf8.h"

namespace engine {
namespace {

SelectionSources WithSystemSources(SelectionSources sources) {
    if (!sources.seed) {
        sources.seed = platform::SystemRandom;
    }
    if (!sources.today) {
        sources.today = platform::LocalMonthDay;
    }
    return sources;
}

// Entry number r + 1 among 1 to count once the entries in taken are left out; taken holds fewer than count.
std::uint64_t NumberLeavingOut(std::uint64_t r, std::vector<std::uint64_t> taken) {
    std::sort(taken.begin(), taken.end());
    std::uint64_t number = r + 1;
    for (const std::uint64_t entry : taken) {
        number += entry <= number ? 1 : 0;
    }
    return number;
}

std::vector<std::uint64_t> Distinct(std::vector<std::uint64_t> numbers, std::uint64_t most) {
    std::erase_if(numbers, [most](std::uint64_t n) { return n == 0 || n > most; });
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// A drawn entry longer than this is not held but read again from the settings file for each form.
constexpr std::size_t kLongestHeldEntry = 64 * 1024;

// The lines that walk gives to its sink, each followed by the line end, handed to sink many at a time: a form's
// cost for each piece is then spread over many letters.
void InPieces(const PieceSink& sink, const std::function<void(const LineSink& lines)>& walk) {
    constexpr std::size_t kPieceBytes = 64 * 1024;
    const std::string_view lineEnd = platform::TextLineRules().lineEnd;
    std::string piece;
    walk([&](const std::string& line) {
        (piece += line) += lineEnd;
        if (piece.size() >= kPieceBytes) {
            sink(piece);
            piece.clear();
        }
    });
    if (!piece.empty()) {
        sink(piece);
    }
}

// An output whose bytes go to file; error: the first write's that failed.
FormOutput IntoFile(platform::File& file, platform::ErrorNumber& error) {
    return FormOutput([&file, &error](std::string_view bytes) {
        if (error == platform::kNoError) {
            error = file.Write(bytes.data(), bytes.size());
        }
    });
}

}  // namespace

WriterServices ProgramServices(std::function<void()> endRequest) {
    return {platform::MillisecondsSinceMidnightUtc, ShowWarning, std::move(endRequest)};
}

SignatureWriter::SignatureWriter(const TSettings& settings, std::string settingsPath, WriterServices services,
                                 SelectionSources sources)
    : settings_(settings),
      settingsPath_(std::move(settingsPath)),
      services_(std::move(services)),
      selection_(settings.Draw, DrawStatePath(settingsPath_), WithSystemSources(std::move(sources))),
      targets_(LoadTargetSettings(settingsPath_, settings)) {}

void SignatureWriter::WriteNewSignatures() {
    if (running_) {
        return;
    }
    running_ = true;
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{running_};
    if (ReportUnreadSettings()) {
        return;
    }
    if (targets_.newer) {
        WriteAllTargets();
        return;
    }
    if (Refuse(settings_.SigFile, "SigFile") || Refuse(settings_.Sig2File, "Sig2File")) {
        return;
    }
    for (const Target& target : targets_.targets) {
        if (RefuseTemplate(target)) {
            return;
        }
    }
    selection_.BeginWrite();
    if (!settings_.SigFile.empty() && !Pass(settings_.SigFile, false)) {
        return;
    }
    if (!settings_.Sig2File.empty()) {
        Pass(settings_.Sig2File, true);
    }
}

void SignatureWriter::CopyRandomEntry(LineReader& input, LineWriter& output, std::uint32_t entryCount) {
    CopyEntry(input, output, std::uint64_t{random_.Draw(entryCount)} + 1);
}

void SignatureWriter::CopyEntry(LineReader& input, LineWriter& output, std::uint64_t k) {
    if (k == 0 || !input.SkipCommentLines(k)) {
        return;
    }
    CopyEntryLines(input, [&output](const std::string& line) { output.WriteLine(line); });
}

std::uint32_t SignatureWriter::EntryCount(LineReader& input) {
    if (settings_.Sigs >= 0) {
        return static_cast<std::uint32_t>(settings_.Sigs);
    }
    std::uint32_t count = CountEntries(input);
    return input.Rewind() ? count : 0;
}

std::uint64_t SignatureWriter::EntryToCopy(LineReader& input, bool alternate) {
    // With a Draw key the selection picks the entry; without one, today's draw, untouched: one draw after the
    // pass's reseed, whenever it is made.
    if (selection_.Active()) {
        return ChooseEntry(input, alternate);
    }
    return std::uint64_t{random_.Draw(EntryCount(input))} + 1;
}

std::uint64_t SignatureWriter::ChooseEntry(LineReader& input, bool alternate) {
    const std::uint64_t chosen = selection_.Choose(input, settings_.Sigs, {alternate ? 2 : 1}).front();
    return input.Rewind() ? chosen : 0;
}

bool SignatureWriter::Refuse(const std::string& target, const char* setting) {
    return Refuse(target, setting, platform::IdentityOf(settingsPath_));
}

bool SignatureWriter::Refuse(const std::string& target, const char* setting,
                             const std::optional<platform::FileIdentity>& settingsFile) {
    if (target.empty()) {
        return false;
    }
    if (IsTooLong(target)) {
        Report(setting + std::string(kTooLong));
        return true;
    }
    // Compared as files, not as names: a relative path, a link or another spelling of the same file are caught.
    if (settingsFile && settingsFile == platform::IdentityOf(target)) {
        Report(setting + std::string(kIsSettingsFile));
        return true;
    }
    return false;
}

bool SignatureWriter::RefuseTemplate(const Target& target) {
    const std::optional<NamedTemplate> named = TemplateWrittenOver(target, targets_);
    if (named) {
        Report(TemplateWrittenOverStart(target, *named) + std::string(kTargetIsATemplateEnd));
    }
    return named.has_value();
}

bool SignatureWriter::Pass(const std::string& target, bool alternate) {
    const std::optional<Failure> failure = WritePass(target, alternate);
    if (failure) {
        Report(*failure);
    }
    return !failure;
}

std::optional<SignatureWriter::Failure> SignatureWriter::OpenSettings(bool alternate, platform::File& settingsFile) {
    random_.Reseed(services_.millisecondsSinceMidnight());
    platform::ErrorNumber error = platform::kNoError;
    settingsFile = platform::File::OpenForReading(settingsPath_, error);
    if (error != platform::kNoError) {
        // The alternate pass has no check of its own for the settings file: it is reported as the target's open
        // would report it, and the target, not yet opened, keeps its signature instead of being emptied.
        return Failure{error, alternate ? Failed::kOutputOpen : Failed::kSettingsOpen};
    }
    // A settings file saved as UTF-16 has no line that the line rules can read.
    char mark[platform::kUtf16ByteOrderMark.size()] = {};
    if (platform::StartsWithUtf16Mark(std::string_view(mark, settingsFile.Read(mark, sizeof mark)))) {
        return Failure{platform::kNoError, Failed::kSettingsUtf16};
    }
    if (!settingsFile.Rewind()) {
        return Failure{platform::kReadFault, Failed::kRead};
    }
    return std::nullopt;
}

std::optional<SignatureWriter::Failure> SignatureWriter::WritePass(const std::string& target, bool alternate) {
    platform::File settingsFile;
    if (std::optional<Failure> failure = OpenSettings(alternate, settingsFile)) {
        return failure;
    }
    LineReader input(std::move(settingsFile));
    platform::ErrorNumber error = platform::kNoError;
    ReplacedFile replaced(target, ReplacedFile::InPlace::kAllowed, error);
    if (error != platform::kNoError) {
        return Failure{error, Failed::kOutputOpen};
    }
    LineWriter output(replaced.TakeOutput());
    // In the Rev order the temporary file stays open from its creation to the end of the pass, written and then
    // read back through one handle, so that another program's pass in the same folder cannot empty it in between.
    const auto temporaryFile = [](platform::ErrorNumber& openError) {
        return platform::File::CreateForWritingAndReading(std::string(kTemporaryFileName), openError);
    };
    if (std::optional<Failure> failure = WriteSignature(input, output, temporaryFile, alternate)) {
        return failure;
    }
    input.Close();
    platform::File written = output.TakeFile(error);
    if (error == platform::kNoError) {
        error = replaced.Commit(std::move(written));
    }
    if (error != platform::kNoError) {
        return Failure{error, Failed::kWrite};
    }
    return std::nullopt;
}

bool SignatureWriter::WriteSignatureTo(LineWriter& output, const FileMaker& makeHolder) {
    if (ReportUnreadSettings()) {
        return false;
    }
    selection_.BeginWrite();
    platform::File settingsFile;
    std::optional<Failure> failure = OpenSettings(false, settingsFile);
    if (!failure) {
        LineReader input(std::move(settingsFile));
        failure = WriteSignature(input, output, makeHolder, false);
    }
    if (platform::ErrorNumber error = output.Close(); !failure && error != platform::kNoError) {
        failure = Failure{error, Failed::kWrite};
    }
    if (failure) {
        Report(*failure);
    }
    return !failure;
}

std::optional<SignatureWriter::Failure> SignatureWriter::WriteSignature(LineReader& input, LineWriter& output,
                                                                        const FileMaker& makeHolder, bool alternate) {
    const std::uint64_t entry = EntryToCopy(input, alternate);
    if (!settings_.Rev) {
        ScanSections(input, &output);
        CopyEntry(input, output, entry);
        return ReadFailure(input);
    }
    platform::ErrorNumber error = platform::kNoError;
    LineWriter headerOutput(makeHolder(error));
    if (error != platform::kNoError) {
        return Failure{error, Failed::kOutputOpen};
    }
    ScanSections(input, &headerOutput);
    LineReader header(headerOutput.TakeFile(error));
    if (error != platform::kNoError) {
        return Failure{error, Failed::kWrite};
    }
    CopyEntry(input, output, entry);
    // A temporary file that cannot be read back adds nothing, and nothing is reported.
    if (header.Rewind()) {
        while (!header.AtEnd()) {
            output.WriteLine(header.ReadLine(kCopyLine));
        }
    }
    if (header.ReadError() != platform::kNoError) {
        return Failure{header.ReadError(), Failed::kRead};
    }
    return ReadFailure(input);
}

std::optional<SignatureWriter::Failure> SignatureWriter::ReadFailure(const LineReader& input) {
    // A read that failed ended the settings early: what was written is no whole signature, and the target keeps
    // the one it has.
    if (input.ReadError() != platform::kNoError) {
        return Failure{input.ReadError(), Failed::kRead};
    }
    return std::nullopt;
}

bool SignatureWriter::ReportUnreadSettings() {
    if (targets_.readError == platform::kNoError) {
        return false;
    }
    Report(Failure{targets_.readError, Failed::kSettingsOpen});
    return true;
}

void SignatureWriter::Report(Failure failure) {
    std::string message;
    if (failure.failed == Failed::kPreviousInTheWay || failure.failed == Failed::kOtherName) {
        Report(failure.file +
               std::string(failure.failed == Failed::kOtherName ? kSetFileOtherName : kPreviousInTheWay));
        return;
    }
    if (failure.failed == Failed::kSettingsUtf16) {
        message = kSettingsUtf16;
    } else if (failure.failed == Failed::kSettingsOpen && failure.error == platform::kFileNotFound) {
        message = kSettingsNotFound;
    } else if (failure.failed == Failed::kOutputOpen && failure.error == platform::kPathNotFound) {
        message = kCannotWriteSignature;
    } else {
        message = IoErrorMessage(failure.error);
    }
    Report(failure.file.empty() ? message : failure.file + std::string(kFileFailed) + message);
}

void SignatureWriter::Report(const std::string& message) {
    services_.showWarning(message);
    services_.endRequest();
}

std::vector<std::uint64_t> SignatureWriter::DrawEntries(LineReader& input, const std::vector<const Target*>& targets) {
    std::vector<std::uint64_t> entries;
    if (selection_.Active()) {
        std::vector<int> numbers;
        for (const Target* target : targets) {
            numbers.push_back(target->number);
        }
        entries = selection_.Choose(input, settings_.Sigs, numbers);
        if (!input.Rewind()) {
            std::fill(entries.begin(), entries.end(), 0);
        }
        return entries;
    }
    // Today's draw for the first target, one after the reseed; each further one among the entries the targets
    // before it did not get, while there are such.
    const std::uint32_t count = EntryCount(input);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::vector<std::uint64_t> taken = Distinct(entries, count);
        entries.push_back(taken.size() < count
                              ? NumberLeavingOut(random_.Draw(count - static_cast<std::uint32_t>(taken.size())), taken)
                              : std::uint64_t{random_.Draw(count)} + 1);
    }
    return entries;
}

std::optional<SignatureWriter::Failure> SignatureWriter::DrawSignatures(const std::vector<const Target*>& targets,
                                                                        LineReader& input,
                                                                        std::vector<DrawnText>& drawn) {
    const std::vector<std::uint64_t> entries = DrawEntries(input, targets);
    const std::string_view lineEnd = platform::TextLineRules().lineEnd;
    const bool hasBody = ScanSections(input, LineSink());
    // The drawn entries in the order the file holds them. After a count of the entries each is reached from the
    // body's start, where the skip goes straight to the count's last mark before it; else one walk from the
    // body's start to the last of them.
    const bool counted = !selection_.Active() && settings_.Sigs < 0;
    std::map<std::uint64_t, std::optional<std::string>> texts;  // none: too long to hold
    std::uint64_t passed = 0;                                   // comment lines of the body passed
    for (const std::uint64_t number : Distinct(entries, UINT64_MAX)) {
        if (counted && passed > 0) {
            passed = 0;
            if (!input.Rewind() || !ScanSections(input, LineSink())) {
                break;
            }
        }
        if (!hasBody || !input.SkipCommentLines(number - passed)) {
            break;
        }
        std::optional<std::string>& text = texts[number];
        text.emplace();
        CopyEntryLines(input, [&text, lineEnd](const std::string& line) {
            if (text && (*text += line).append(lineEnd).size() > kLongestHeldEntry) {
                text.reset();
            }
        });
        passed = number + 1;
    }
    if (std::optional<Failure> failure = ReadFailure(input)) {
        return failure;
    }
    for (const std::uint64_t number : entries) {
        const auto text = texts.find(number);
        if (text == texts.end()) {
            drawn.emplace_back(std::string());
        } else if (text->second) {
            drawn.emplace_back(*text->second);
        } else {
            drawn.push_back(EntryOf(input, number));
        }
    }
    return std::nullopt;
}

DrawnText SignatureWriter::HeaderOf(LineReader& input) {
    return DrawnText([&input](const PieceSink& sink) {
        if (!input.Rewind()) {
            return false;
        }
        InPieces(sink, [&input](const LineSink& lines) { ScanSections(input, lines); });
        return input.ReadError() == platform::kNoError;
    });
}

DrawnText SignatureWriter::EntryOf(LineReader& input, std::uint64_t number) {
    return DrawnText([&input, number](const PieceSink& sink) {
        // The draw found the entry: a walk that does not reach it again read a file that changed meanwhile.
        if (!input.Rewind() || !ScanSections(input, LineSink()) || !input.SkipCommentLines(number)) {
            return false;
        }
        InPieces(sink, [&input](const LineSink& lines) { CopyEntryLines(input, lines); });
        return input.ReadError() == platform::kNoError;
    });
}

std::optional<SignatureWriter::Failure> SignatureWriter::ReplaceAll(const std::vector<StreamedFile>& files,
                                                                    const LineReader& input, bool nameFiles) {
    // A set of files is replaced whole or not at all: each of them written, closed and checked beside its target
    // before the first takes its place, and none written in place, where a failure would leave it torn or the
    // set mixed. A lone file is better written in place than not at all, as a text target always was.
    const ReplacedFile::InPlace inPlace =
        files.size() == 1 ? ReplacedFile::InPlace::kAllowed : ReplacedFile::InPlace::kRefused;
    const auto failed = [nameFiles](platform::ErrorNumber error, Failed kind, const std::string& path) {
        const bool named = nameFiles || kind == Failed::kPreviousInTheWay || kind == Failed::kOtherName;
        return Failure{error, kind, named ? path : std::string()};
    };
    using Obstacle = ReplacedFile::Obstacle;
    std::vector<std::unique_ptr<ReplacedFile>> replaced;
    for (const StreamedFile& file : files) {
        platform::ErrorNumber error = file.folder.empty() ? platform::kNoError : platform::MakeFolder(file.folder);
        if (error != platform::kNoError) {
            return failed(error, Failed::kOutputOpen, file.folder);
        }
        replaced.push_back(std::make_unique<ReplacedFile>(file.path, inPlace, error));
        if (replaced.back()->FoundObstacle() == Obstacle::kPreviousInTheWay) {
            return failed(error, Failed::kPreviousInTheWay, file.path + std::string(kPreviousSuffix));
        }
        if (replaced.back()->FoundObstacle() == Obstacle::kOtherName) {
            return failed(error, Failed::kOtherName, file.path);
        }
        if (error != platform::kNoError) {
            return failed(error, Failed::kOutputOpen, file.path);
        }
        platform::File output = replaced.back()->TakeOutput();
        FormOutput out = IntoFile(output, error);
        const bool read = file.write(out);
        out.Spill(true);
        if (!read) {
            // A form reads its texts from the settings file, or an image from the template's folder.
            return ReadFailure(input).value_or(Failure{platform::kReadFault, Failed::kRead});
        }
        if (error == platform::kNoError) {
            error = replaced.back()->Ready(std::move(output));
        }
        if (error != platform::kNoError) {
            return failed(error, Failed::kWrite, file.path);
        }
    }
    if (replaced.size() == 1) {
        if (platform::ErrorNumber error = replaced.front()->Move(); error != platform::kNoError) {
            return failed(error, Failed::kWrite, files.front().path);
        }
        return std::nullopt;
    }
    // A move can still be refused (on Windows, a reader that does not share deletion): the files moved before it
    // then get their previous files back.
    for (std::size_t i = 0; i < replaced.size(); ++i) {
        if (platform::ErrorNumber error = replaced[i]->KeepPrevious(); error != platform::kNoError) {
            return failed(error, Failed::kWrite, files[i].path);
        }
    }
    for (std::size_t i = 0; i < replaced.size(); ++i) {
        if (platform::ErrorNumber error = replaced[i]->Move(); error != platform::kNoError) {
            for (std::size_t j = i; j > 0;) {
                replaced[--j]->Undo();
            }
            return failed(error, Failed::kWrite, files[i].path);
        }
    }
    return std::nullopt;
}

bool SignatureWriter::WriteAllTargets() {
    const std::optional<platform::FileIdentity> settingsFile = platform::IdentityOf(settingsPath_);
    std::vector<const Target*> targets;
    for (const Target& target : targets_.targets) {
        const bool outlook = target.description.kind == TargetKind::kOutlook;
        if (!outlook && Refuse(target.description.path, target.key.c_str(), settingsFile)) {
            return false;
        }
        if (RefuseTemplate(target)) {
            return false;
        }
        targets.push_back(&target);
    }
    selection_.BeginWrite();
    platform::File opened;
    if (std::optional<Failure> failure = OpenSettings(false, opened)) {
        Report(*failure);
        return false;
    }
    LineReader input(std::move(opened));
    std::vector<DrawnText> entries;
    if (std::optional<Failure> failure = DrawSignatures(targets, input, entries)) {
        Report(*failure);
        return false;
    }
    // One header text for every target, read again where a form writes it: it may be as long as the settings
    // file.
    const DrawnText header = HeaderOf(input);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const StreamedForms forms = StreamedFormsOf(*targets[i], {header, entries[i], settings_.Rev});
        if (!forms.warning.empty()) {
            // This target keeps its previous signature; the others are written.
            services_.showWarning(forms.warning);
            continue;
        }
        // An Outlook target's files are known only now; the others were looked at above.
        if (targets[i]->description.kind == TargetKind::kOutlook) {
            for (const StreamedFile& file : forms.files) {
                if (Refuse(file.path, targets[i]->key.c_str(), settingsFile)) {
                    return false;
                }
            }
        }
        if (std::optional<Failure> failure = ReplaceAll(forms.files, input, targets[i]->number >= kFirstNewerTarget)) {
            Report(*failure);
            return false;
        }
    }
    return true;
}

bool SignatureWriter::PrintTarget(const Target& target, bool asHtml, platform::File& output) {
    if (ReportUnreadSettings()) {
        return false;
    }
    selection_.BeginWrite();
    platform::File opened;
    std::optional<Failure> failure = OpenSettings(false, opened);
    LineReader input(std::move(opened));
    std::vector<DrawnText> entries;
    if (!failure) {
        failure = DrawSignatures({&target}, input, entries);
    }
    if (failure) {
        Report(*failure);
        return false;
    }
    const DrawnText header = HeaderOf(input);
    const StreamedForms forms = PrintedForm(target, {header, entries.front(), settings_.Rev}, asHtml);
    if (!forms.warning.empty()) {
        Report(forms.warning);
        return false;
    }
    platform::ErrorNumber error = platform::kNoError;
    FormOutput out = IntoFile(output, error);
    const bool read = forms.files.front().write(out);
    out.Spill(true);
    if (!read) {
        Report(ReadFailure(input).value_or(Failure{platform::kReadFault, Failed::kRead}));
        return false;
    }
    if (error != platform::kNoError) {
        Report(Failure{error, Failed::kWrite});
        return false;
    }
    return true;
}

}  // namespace engine
