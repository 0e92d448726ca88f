// Writes a fresh random signature, header text and one entry, into the primary and the alternate signature file,
// and into every newer target the settings file names.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/draw/Random.h"
#include "engine/draw/Selection.h"
#include "engine/forms/TargetForms.h"
#include "engine/model/LineFile.h"
#include "engine/model/Settings.h"
#include "engine/writing/TargetSettings.h"
#include "platform/ErrorNumber.h"
#include "platform/System.h"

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
    // settings must outlive the writer. A Draw key's random source and calendar are the system's own unless
    // sources names others.
    SignatureWriter(const TSettings& settings, std::string settingsPath, WriterServices services,
                    SelectionSources sources = {});

    // The primary pass, then the alternate pass; a reported failure ends the routine. Where newer keys are set,
    // every target instead, each with a draw of its own, from one walk over the settings file. A call made while
    // one is still open (from a message loop inside its warning box) returns at once.
    void WriteNewSignatures();

    // Draws entry k among Sigs (or, with a negative Sigs, among every entry the file holds) and copies it.
    void CopyRandomEntry(LineReader& input, LineWriter& output, std::uint32_t entryCount);
    // Copies entry k (none for 0), from the line after the [Body] section line.
    static void CopyEntry(LineReader& input, LineWriter& output, std::uint64_t k);

    // One signature as a pass composes it, but into output instead of a target file; in the Rev order the header
    // text waits in the file that makeHolder creates (one nobody else sees). A failure is reported as a pass
    // reports it; false then.
    using FileMaker = std::function<platform::File(platform::ErrorNumber& error)>;
    bool WriteSignatureTo(LineWriter& output, const FileMaker& makeHolder);

    // One signature of target number's set, as PrintedForm gives it, into output; false after a reported failure.
    bool PrintTarget(const Target& target, bool asHtml, platform::File& output);

    // The targets the settings file names, as the writer read them at its start.
    const TargetSettings& Targets() const { return targets_; }

private:
    enum class Failed { kSettingsOpen, kSettingsUtf16, kOutputOpen, kRead, kWrite, kPreviousInTheWay, kOtherName };
    struct Failure {
        platform::ErrorNumber error;
        Failed failed;
        std::string file = {};  // the file of a newer target that failed, named in the message; empty: none named
    };
    // Reseeds the generator and opens the settings file for one signature; a file saved as UTF-16 is refused.
    std::optional<Failure> OpenSettings(bool alternate, platform::File& settingsFile);
    // One signature from input (the settings file from its first line) to output: the header texts and a drawn
    // entry, in the Rev order the entry first, while the header text waits in the file makeHolder creates.
    // alternate: the entry is drawn for the alternate target.
    std::optional<Failure> WriteSignature(LineReader& input, LineWriter& output, const FileMaker& makeHolder,
                                          bool alternate);
    // The failure of a read that ended input early, if any.
    static std::optional<Failure> ReadFailure(const LineReader& input);
    // A target that must not be written (the settings file itself, or a path too long) is refused before any
    // pass; true when it reported one.
    bool Refuse(const std::string& target, const char* setting);
    // The same against the identity of the settings file, looked at once for every target of a write.
    bool Refuse(const std::string& target, const char* setting,
                const std::optional<platform::FileIdentity>& settingsFile);
    // A target whose files would replace a template the settings name is refused the same way; true when it
    // reported one.
    bool RefuseTemplate(const Target& target);
    // One pass for target; false when it reported a failure.
    bool Pass(const std::string& target, bool alternate);
    // The pass up to its report, so that every file it made is gone before the report ends the program.
    std::optional<Failure> WritePass(const std::string& target, bool alternate);
    // The settings file could not be read whole when the targets were read: reported, and true, so that nothing
    // is written from settings that are not the file's.
    bool ReportUnreadSettings();
    // Shows the message for a failure, then makes the end request.
    void Report(Failure failure);
    void Report(const std::string& message);
    std::uint32_t EntryCount(LineReader& input);
    // The entry this pass copies; the input is back at its first line after it.
    std::uint64_t EntryToCopy(LineReader& input, bool alternate);
    // The Draw key's choice for this pass; the input is back at its first line after it.
    std::uint64_t ChooseEntry(LineReader& input, bool alternate);

    // Every target of targets_ from one walk over the settings file; false when it reported a failure.
    bool WriteAllTargets();
    // For each of targets, from one walk over input (the settings file from its first line), the entry of a draw
    // of its own, avoiding the entries of the targets before it where others are left: held where it is short,
    // else read again from input for each form that writes it.
    std::optional<Failure> DrawSignatures(const std::vector<const Target*>& targets, LineReader& input,
                                          std::vector<DrawnText>& entries);
    // The entry numbers for targets, the input back at its first line after them.
    std::vector<std::uint64_t> DrawEntries(LineReader& input, const std::vector<const Target*>& targets);
    // The header text that every target shares, read again from input for each form that writes it, in lines: it
    // may be as long as the settings file.
    static DrawnText HeaderOf(LineReader& input);
    // Entry number of input's body, read again in lines in the same way.
    static DrawnText EntryOf(LineReader& input, std::uint64_t number);
    // Replaces files whole, as one set: all of them written, through a bounded buffer, and ready beside their
    // targets before the first takes its place. input: the settings file the forms read the header from.
    // nameFiles: a failure names the file it met (a newer target's; SigFile's and Sig2File's keep their texts).
    static std::optional<Failure> ReplaceAll(const std::vector<StreamedFile>& files, const LineReader& input,
                                             bool nameFiles);

    const TSettings& settings_;
    std::string settingsPath_;
    WriterServices services_;
    Random random_;
    Selection selection_;
    TargetSettings targets_;
    bool running_ = false;
};

}  // namespace engine
