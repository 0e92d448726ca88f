// The converter: "Orvo.dat" of the working directory, or with --from-fortune a file of texts, becomes "Orvo.ini"
// in the Windows directory, in one run.
#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/GnuOptions.h"
#include "converter/Conversion.h"
#include "converter/ConverterMessages.h"
#include "converter/SigsWriter.h"
#include "converter/TextImport.h"
#include "engine/model/LineFile.h"
#include "engine/model/Messages.h"
#include "engine/model/ReadToEnd.h"
#include "engine/model/Settings.h"
#include "engine/writing/ReplacedFile.h"
#include "platform/Console.h"
#include "platform/File.h"
#include "platform/LineEnds.h"
#include "platform/System.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitWrongCommandLine = 2;

std::string Caption() { return std::string(converter::kCaptionStart) + " " + std::string(engine::kMakerNotice); }

int Fail(const std::string& message) {
    platform::ShowMessageBox(message, Caption(), platform::BoxKind::kWarning);
    return kExitFailed;
}

std::string WithErrorNumber(std::string_view start, const std::string& path, platform::ErrorNumber error,
                            std::string_view end) {
    return std::string(start) + path + std::string(converter::kPathEnd) + std::string(converter::kErrorNumberStart) +
           std::to_string(error) + std::string(end);
}

// The box of an error that no step handles, which ends the run.
int FailUnhandled(std::string_view kind, const std::string& message) {
    std::string text = std::string(converter::kUnhandledErrorStart) + std::string(kind) +
                       std::string(converter::kUnhandledErrorWhere) + message + ".";
    platform::ShowMessageBox(text, std::string(converter::kApplicationErrorCaption),
                             platform::BoxKind::kApplicationError);
    return kExitFailed;
}

// What a source gave: how many entries it wrote, whether it held anything to convert, the error of a read
// that ended it early (0 for none), and the box of a source that must not be converted (empty for none).
struct Written {
    std::int32_t entryCount = 0;
    bool foundAnything = false;
    platform::ErrorNumber readError = platform::kNoError;
    std::string refusal;
};

// What a run converts: the box for a source that cannot be opened or read, the lines it writes, the box for a
// source with nothing to convert and the box at the end.
struct Source {
    std::string path;
    std::function<std::string(platform::ErrorNumber error)> cannotRead;
    std::function<Written(platform::File source, engine::LineWriter& output)> write;
    std::string nothingFound;
    std::string_view complete;
};

// The steps of every run: the source is opened first, so that an existing output survives a run without one; the
// whole conversion, Sigs included, goes to a file beside the output that replaces it only when complete. Every
// failure returns before that, and the ReplacedFile then takes the new file away: an existing output stays byte
// for byte as it was.
int Convert(const Source& source) {
    const std::string outputPath = engine::SettingsPath(platform::WindowsDirectory());
    if (engine::IsTooLong(outputPath)) {
        return Fail(WithErrorNumber(converter::kCannotCreateStart, outputPath, platform::kFilenameTooLong,
                                    converter::kNothingConverted));
    }

    platform::ErrorNumber error = platform::kNoError;
    platform::File sourceFile = platform::File::OpenForReading(source.path, error);
    if (error != platform::kNoError) {
        return Fail(source.cannotRead(error));
    }
    engine::ReplacedFile replaced(outputPath, engine::ReplacedFile::InPlace::kRefused, error);
    if (error != platform::kNoError) {
        return Fail(WithErrorNumber(converter::kCannotCreateStart, outputPath, error, converter::kNothingConverted));
    }

    // "Orvo.ini" replaces the one the Windows release used, and "Orvo.dat" comes from it: both keep Windows' line
    // ends on every platform, which the native reader reads as well. A file of texts is split by its own rules.
    engine::LineWriter output(replaced.TakeOutput(), platform::kWindowsLineRules);
    const Written written = source.write(std::move(sourceFile), output);
    if (written.readError != platform::kNoError) {
        return Fail(source.cannotRead(written.readError));
    }
    if (!written.refusal.empty()) {
        return Fail(written.refusal);
    }
    if (!written.foundAnything) {
        return Fail(source.nothingFound);
    }
    platform::File converted = output.TakeFile(error);
    if (error != platform::kNoError) {
        return Fail(WithErrorNumber(converter::kCannotWriteStart, outputPath, error, converter::kNothingConverted));
    }
    if (converter::SetSigs(converted, written.entryCount) != platform::kNoError) {
        return FailUnhandled(converter::kInOutErrorKind, std::string(converter::kUnableToWriteSettings));
    }
    if (platform::ErrorNumber commitError = replaced.Commit(std::move(converted)); commitError != platform::kNoError) {
        return Fail(
            WithErrorNumber(converter::kCannotWriteStart, outputPath, commitError, converter::kNothingConverted));
    }

    platform::ShowMessageBox(std::string(source.complete), Caption(), platform::BoxKind::kWarning);
    return kExitDone;
}

Source LegacyData() {
    return {std::string(converter::kLegacyFileName),
            [](platform::ErrorNumber error) {
                return error == platform::kFileNotFound
                           ? std::string(converter::kLegacyNotFound)
                           : std::string(converter::kLegacyNotReadable) + std::string(converter::kErrorNumberStart) +
                                 std::to_string(error);
            },
            [](platform::File file, engine::LineWriter& output) {
                engine::LineReader legacy(std::move(file), platform::kWindowsLineRules);
                const converter::LegacyConversion conversion = converter::ConvertLegacyData(legacy, output);
                return Written{conversion.entryCount, conversion.foundAnything, legacy.ReadError(), {}};
            },
            std::string(converter::kNotLegacyData), converter::kConversionComplete};
}

Source ForeignTexts(const std::string& path) {
    return {path,
            [path](platform::ErrorNumber error) {
                return WithErrorNumber(converter::kTextsNotReadableStart, path, error, converter::kNothingConverted);
            },
            [path](platform::File file, engine::LineWriter& output) {
                // A read that fails ends the bytes early: the error, not their end, decides.
                const std::string bytes = engine::ReadToEnd(file).value_or("");
                if (file.ReadError() != platform::kNoError) {
                    return Written{0, false, file.ReadError(), {}};
                }
                const converter::TextBytes texts = converter::WithoutEndOfFileMark(bytes);
                if (texts.markLine != 0) {
                    return Written{0, false, platform::kNoError,
                                   path + std::string(converter::kEndOfFileMarkStart) + std::to_string(texts.markLine) +
                                       std::string(converter::kEndOfFileMarkEnd) +
                                       std::string(converter::kNothingConverted)};
                }
                const std::int32_t count = converter::WriteImportedTexts(converter::SplitTexts(texts.texts), output);
                return Written{count, count > 0, platform::kNoError, {}};
            },
            std::string(converter::kNoTextsStart) + path + std::string(converter::kNoTextsEnd),
            converter::kImportComplete};
}

// The name the converter was started under, without its folder and ending, for its usage and version lines.
std::string ProgramName(int argc, char** argv) {
    const std::string name = argc > 0 && argv[0] ? std::filesystem::path(argv[0]).stem().string() : "";
    return name.empty() ? std::string(converter::kDefaultProgramName) : name;
}

struct ConverterOptions {
    bool help = false;
    bool version = false;
    bool fromFortune = false;
    std::string texts;  // --from-fortune's file
};

constexpr char kFromFortune = 1;  // a long name only
constexpr std::array<gnu_options::Option, 3> kOptions{{
    {kFromFortune, converter::kFromFortuneOption, true},
    {'h', "help", false},
    {'V', "version", false},
}};

bool Apply(const gnu_options::Option& option, const std::string& value, ConverterOptions& options) {
    switch (option.shortName) {
        case kFromFortune:
            options.fromFortune = true;
            options.texts = value;
            break;
        case 'h':
            options.help = true;
            break;
        default:
            options.version = true;
            break;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Read as it stands on both systems: the converter's one option names a file.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string name = ProgramName(argc, argv);
    const std::string usage = std::string(converter::kUsageStart) + name + std::string(converter::kUsageOptions) + "\n";
    try {
        ConverterOptions options;
        std::string complaint;
        const auto take = [&options](const gnu_options::Option& option, const std::string& value, std::string&) {
            return Apply(option, value, options);
        };
        if (!gnu_options::ReadOptions(arguments, kOptions, take, complaint)) {
            platform::ShowWrongCommandLine(gnu_options::WrongCommandLineText(name, complaint, usage), Caption());
            return kExitWrongCommandLine;
        }
        if (options.help || options.version) {
            const std::string answer = options.help
                                           ? usage + std::string(converter::kHelp)
                                           : name + std::string(converter::kVersionMiddle) + ORVO_VERSION + "\n";
            return gnu_options::WriteAnswer(name, answer) ? kExitDone : kExitFailed;
        }
        return Convert(options.fromFortune ? ForeignTexts(options.texts) : LegacyData());
    } catch (const std::bad_alloc&) {
        return FailUnhandled(converter::kOutOfMemoryKind, std::string(converter::kOutOfMemory));
    } catch (const std::exception& error) {
        return FailUnhandled(converter::kGeneralErrorKind, error.what());
    }
}
