// The two passes of a rotation over "Orvo.ini", and the failure reports that end them.
#include "engine/SignatureWriter.h"

#include <memory>
#include <string_view>
#include <utility>

#include "engine/Messages.h"
#include "engine/Warning.h"
#include "platform/System.h"

namespace engine {
namespace {

constexpr std::size_t kSectionView = 10;
constexpr std::size_t kCopyLine = 81;
constexpr std::string_view kHeaderSection = "[Header]";
constexpr std::string_view kBodySection = "[Body]";

bool StartsWith(std::string_view line, std::string_view start) { return line.substr(0, start.size()) == start; }

// Copies (or, with no output, passes over) one header text.
void CopyHeaderTo(LineReader& input, LineWriter* output) {
    while (!input.AtEnd()) {
        std::string line = input.ReadLine(kCopyLine);
        if (IsCommentLine(line)) {
            return;
        }
        if (output) {
            output->WriteLine(line);
        }
    }
}

// Walks from the first line to the [Body] section line, handing every header text on the way to output;
// true when the [Body] section line was found.
bool ScanSections(LineReader& input, LineWriter* output) {
    while (!input.AtEnd()) {
        std::string line = input.ReadLine(kSectionView);
        if (StartsWith(line, kHeaderSection)) {
            CopyHeaderTo(input, output);
        } else if (StartsWith(line, kBodySection)) {
            return true;
        }
    }
    return false;
}

// Entries closed by their comment line, and a last one that holds text without its closing comment line.
std::uint32_t CountEntries(LineReader& input) {
    if (!ScanSections(input, nullptr)) {
        return 0;
    }
    const CommentTally tally = input.CountCommentLines();
    if (tally.commentLines == 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(tally.commentLines - 1 + (tally.textAfterLastComment ? 1 : 0));
}

}  // namespace

WriterServices ProgramServices(std::function<void()> endRequest) {
    return {platform::MillisecondsSinceMidnightUtc, ShowWarning, std::move(endRequest)};
}

SignatureWriter::SignatureWriter(const TSettings& settings, std::string settingsPath, WriterServices services)
    : settings_(settings), settingsPath_(std::move(settingsPath)), services_(std::move(services)) {}

void SignatureWriter::WriteNewSignatures() {
    if (running_) {
        return;
    }
    running_ = true;
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{running_};
    if (!settings_.SigFile.empty() && !Pass(settings_.SigFile, false)) {
        return;
    }
    if (!settings_.Sig2File.empty()) {
        Pass(settings_.Sig2File, true);
    }
}

void SignatureWriter::CopyHeader(LineReader& input, LineWriter& output) { CopyHeaderTo(input, &output); }

void SignatureWriter::CopyRandomEntry(LineReader& input, LineWriter& output, std::uint32_t entryCount) {
    std::uint64_t k = std::uint64_t{random_.Draw(entryCount)} + 1;
    if (!input.SkipCommentLines(k)) {
        return;
    }
    while (!input.AtEnd()) {
        std::string line = input.ReadLine(kCopyLine);
        if (IsCommentLine(line)) {
            return;
        }
        output.WriteLine(line);
    }
}

std::uint32_t SignatureWriter::EntryCount(LineReader& input) {
    if (settings_.Sigs >= 0) {
        return static_cast<std::uint32_t>(settings_.Sigs);
    }
    std::uint32_t count = CountEntries(input);
    return input.Rewind() ? count : 0;
}

bool SignatureWriter::ComposeFromSettings(bool alternate, const FileMaker& makeHolder, const OutputOpener& openOutput) {
    random_.Reseed(services_.millisecondsSinceMidnight());

    platform::ErrorNumber settingsError = platform::kNoError;
    LineReader input(platform::File::OpenForReading(settingsPath_, settingsError));
    if (settingsError != platform::kNoError) {
        // The alternate pass has no check of its own for the settings file: it is reported as the target's open
        // would report it, and the target, not yet opened, keeps its signature instead of being emptied.
        return Report(settingsError, alternate ? Failed::kOutputOpen : Failed::kSettingsOpen);
    }

    std::unique_ptr<LineWriter> holder;
    if (settings_.Rev) {
        platform::ErrorNumber error = platform::kNoError;
        holder = std::make_unique<LineWriter>(makeHolder(error));
        if (error != platform::kNoError) {
            return Report(error, Failed::kOutputOpen);
        }
    }
    LineWriter* output = nullptr;
    const Failure failure = Compose(input, holder.get(), [&](platform::ErrorNumber& error) {
        output = openOutput(error);
        return output;
    });
    if (failure.failed != Failed::kNone) {
        return Report(failure.error, failure.failed);
    }
    if (platform::ErrorNumber error = output->Close(); error != platform::kNoError) {
        return Report(error, Failed::kWrite);
    }
    return true;
}

bool SignatureWriter::Pass(const std::string& target, bool alternate) {
    // In the Rev order the temporary file stays open from its creation to the end of the pass, written and then
    // read back through one handle, so that another program's pass in the same folder cannot empty it in between.
    const auto temporary = [](platform::ErrorNumber& error) {
        return platform::File::CreateForWritingAndReading(std::string(kTemporaryFileName), error);
    };
    std::unique_ptr<LineWriter> output;
    return ComposeFromSettings(alternate, temporary, [&](platform::ErrorNumber& error) {
        output = std::make_unique<LineWriter>(platform::File::CreateForWriting(target, error));
        return output.get();
    });
}

bool SignatureWriter::WriteSignatureTo(LineWriter& output, const FileMaker& makeScratch) {
    return ComposeFromSettings(false, makeScratch, [&](platform::ErrorNumber&) { return &output; });
}

SignatureWriter::Failure SignatureWriter::Compose(LineReader& input, LineWriter* holder,
                                                  const OutputOpener& openOutput) {
    const std::uint32_t entryCount = EntryCount(input);
    platform::File headerText;
    if (holder) {
        ScanSections(input, holder);
        platform::ErrorNumber error = platform::kNoError;
        headerText = holder->TakeFile(error);
        if (error != platform::kNoError) {
            return {Failed::kWrite, error};
        }
    }
    platform::ErrorNumber outputError = platform::kNoError;
    LineWriter* output = openOutput(outputError);
    if (outputError != platform::kNoError) {
        return {Failed::kOutputOpen, outputError};
    }
    if (!holder) {
        ScanSections(input, output);
    }

    CopyRandomEntry(input, *output, entryCount);
    input.Close();

    if (holder) {
        LineReader header(std::move(headerText));
        // A temporary file that cannot be read back adds nothing, and nothing is reported.
        if (header.Rewind()) {
            while (!header.AtEnd()) {
                output->WriteLine(header.ReadLine(kCopyLine));
            }
        }
    }
    return {};
}

bool SignatureWriter::Report(platform::ErrorNumber error, Failed failed) {
    std::string message;
    if (failed == Failed::kSettingsOpen && error == platform::kFileNotFound) {
        message = kSettingsNotFound;
    } else if (failed == Failed::kOutputOpen && error == platform::kPathNotFound) {
        message = kCannotWriteSignature;
    } else {
        message = IoErrorMessage(error);
    }
    services_.showWarning(message);
    services_.endRequest();
    return false;
}

}  // namespace engine
