// Every target from one walk over "Orvo.ini": the draws first, then the header text and the drawn entries in file
// order, so that nine targets cost about what one does.
#include <algorithm>
#include <map>
#include <memory>

#include "engine/model/Messages.h"
#include "engine/model/SectionScan.h"
#include "engine/model/SettingsFile.h"
#include "engine/writing/ReplacedFile.h"
#include "engine/writing/SignatureWriter.h"

namespace engine {
namespace {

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

// An output whose bytes go to file; error: the first write's that failed.
FormOutput IntoFile(platform::File& file, platform::ErrorNumber& error) {
    return FormOutput([&file, &error](std::string_view bytes) {
        if (error == platform::kNoError) {
            error = file.Write(bytes.data(), bytes.size());
        }
    });
}

}  // namespace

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
                                                                        std::vector<std::string>& entryTexts) {
    const std::vector<std::uint64_t> entries = DrawEntries(input, targets);
    const std::string_view lineEnd = platform::TextLineRules().lineEnd;
    const bool hasBody = ScanSections(input, LineSink());
    // The drawn entries in the order the file holds them. After a count of the entries each is reached from the
    // body's start, where the skip goes straight to the count's last mark before it; else one walk from the
    // body's start to the last of them.
    const bool counted = !selection_.Active() && settings_.Sigs < 0;
    std::map<std::uint64_t, std::string> texts;
    std::uint64_t passed = 0;  // comment lines of the body passed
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
        std::string& text = texts[number];
        CopyEntryLines(input, [&text, lineEnd](const std::string& line) { (text += line) += lineEnd; });
        passed = number + 1;
    }
    if (std::optional<Failure> failure = ReadFailure(input)) {
        return failure;
    }
    for (const std::uint64_t number : entries) {
        entryTexts.push_back(texts[number]);
    }
    return std::nullopt;
}

DrawnText SignatureWriter::HeaderOf(LineReader& input) {
    return DrawnText([&input](const PieceSink& sink) {
        // Lines handed on many at a time: a form's cost for each piece is then spread over many letters.
        constexpr std::size_t kPieceBytes = 64 * 1024;
        const std::string_view lineEnd = platform::TextLineRules().lineEnd;
        std::string piece;
        if (!input.Rewind()) {
            return false;
        }
        ScanSections(input, LineSink([&](const std::string& line) {
                         (piece += line) += lineEnd;
                         if (piece.size() >= kPieceBytes) {
                             sink(piece);
                             piece.clear();
                         }
                     }));
        if (!piece.empty()) {
            sink(piece);
        }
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
    std::vector<std::string> entryTexts;
    if (std::optional<Failure> failure = DrawSignatures(targets, input, entryTexts)) {
        Report(*failure);
        return false;
    }
    // One header text for every target, read again where a form writes it: it may be as long as the settings
    // file.
    const DrawnText header = HeaderOf(input);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const DrawnText entry(std::move(entryTexts[i]));
        const StreamedForms forms = StreamedFormsOf(*targets[i], {header, entry, settings_.Rev});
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
    std::vector<std::string> entryTexts;
    if (!failure) {
        failure = DrawSignatures({&target}, input, entryTexts);
    }
    if (failure) {
        Report(*failure);
        return false;
    }
    const DrawnText header = HeaderOf(input);
    const DrawnText entry(std::move(entryTexts.front()));
    const StreamedForms forms = PrintedForm(target, {header, entry, settings_.Rev}, asHtml);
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
