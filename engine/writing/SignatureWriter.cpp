// The two passes of a rotation over "Orvo.ini", and the failure reports that end them; the newer targets' one
// walk is in TargetWalk.cpp.
#include "engine/writing/SignatureWriter.h"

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
    char mark[2] = {};
    const bool utf16 = settingsFile.Read(mark, sizeof mark) == sizeof mark &&
                       ((mark[0] == '\xFF' && mark[1] == '\xFE') || (mark[0] == '\xFE' && mark[1] == '\xFF'));
    if (utf16) {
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

}  // namespace engine
