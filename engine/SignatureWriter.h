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

    // Copies the header text that follows a [Header] section line, up to and not including its comment line.
    static void CopyHeader(LineReader& input, LineWriter& output);
    // Draws entry k among Sigs (or, with a negative Sigs, among every entry the file holds) and copies it.
    void CopyRandomEntry(LineReader& input, LineWriter& output, std::uint32_t entryCount);

private:
    enum class Failed { kSettingsOpen, kSettingsUtf16, kOutputOpen, kWrite };

    // One pass for target; false when it reported a failure.
    bool Pass(const std::string& target, bool alternate);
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
