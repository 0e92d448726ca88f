// Writes a fresh random signature, header text and one entry, into the primary and the alternate signature file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/LineFile.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "platform/ErrorNumber.h"

namespace engine {

// What the writer needs from its program: the clock, the warning box and the end request after a failure.
struct WriterServices {
    std::function<std::uint32_t()> millisecondsSinceMidnight;
    std::function<void(const std::string& message)> showWarning;
    std::function<void()> endRequest;
};

// The services of a real program: the system clock and ShowWarning, with the program's own end request.
WriterServices ProgramServices(std::function<void()> endRequest);

class SignatureWriter {
public:
    // settings must outlive the writer.
    SignatureWriter(const TSettings& settings, std::string settingsPath, WriterServices services);

    // The primary pass, then the alternate pass; a reported failure ends the routine. A call made while one is
    // still open (from a message loop inside its warning box) returns at once.
    void WriteNewSignatures();

    // One signature as a pass composes it, but into output instead of a target file; in the Rev order the header
    // text waits in the file that makeScratch creates (one nobody else sees). A failure is reported as a pass
    // reports it; false then.
    using FileMaker = std::function<platform::File(platform::ErrorNumber& error)>;
    bool WriteSignatureTo(LineWriter& output, const FileMaker& makeScratch);

    // Copies the header text that follows a [Header] section line, up to and not including its comment line.
    static void CopyHeader(LineReader& input, LineWriter& output);
    // Draws entry k among Sigs (or, with a negative Sigs, among every entry the file holds) and copies it.
    void CopyRandomEntry(LineReader& input, LineWriter& output, std::uint32_t entryCount);

private:
    enum class Failed { kNone, kSettingsOpen, kOutputOpen, kWrite };
    struct Failure {
        Failed failed = Failed::kNone;
        platform::ErrorNumber error = platform::kNoError;
    };
    // Gives the writer a composed signature goes to, opened only once its text is ready for it.
    using OutputOpener = std::function<LineWriter*(platform::ErrorNumber& error)>;

    // One pass for target; false when it reported a failure.
    bool Pass(const std::string& target, bool alternate);
    // A composition from the settings file into what openOutput gives, the Rev order's header text held in the file
    // makeHolder creates, then the output closed; false when it reported a failure.
    bool ComposeFromSettings(bool alternate, const FileMaker& makeHolder, const OutputOpener& openOutput);
    // The composition of one signature, apart from how its files are opened: the header text and the drawn entry
    // into the writer openOutput gives; in the Rev order the entry first, while the header text waits in holder,
    // written and then read back through the same file.
    Failure Compose(LineReader& input, LineWriter* holder, const OutputOpener& openOutput);
    // Shows the message for a failure, then makes the end request; always false.
    bool Report(platform::ErrorNumber error, Failed failed);
    std::uint32_t EntryCount(LineReader& input);

    const TSettings& settings_;
    std::string settingsPath_;
    WriterServices services_;
    Random random_;
    bool running_ = false;
};

}  // namespace engine
