// The converter: "Orvo.dat" of the working directory becomes "Orvo.ini" in the Windows directory, in one run.
#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "converter/Conversion.h"
#include "converter/ConverterMessages.h"
#include "converter/SigsWriter.h"
#include "engine/LineFile.h"
#include "engine/Messages.h"
#include "engine/ReplacedFile.h"
#include "engine/Settings.h"
#include "platform/File.h"
#include "platform/System.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;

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

int FailToRead(platform::ErrorNumber error) {
    return Fail(std::string(converter::kLegacyNotReadable) + std::string(converter::kErrorNumberStart) +
                std::to_string(error));
}

// The box of an error that no step handles, which ends the run.
int FailUnhandled(std::string_view kind, const std::string& message) {
    std::string text = std::string(converter::kUnhandledErrorStart) + std::string(kind) +
                       std::string(converter::kUnhandledErrorWhere) + message + ".";
    platform::ShowMessageBox(text, std::string(converter::kApplicationErrorCaption),
                             platform::BoxKind::kApplicationError);
    return kExitFailed;
}

// Every failure returns before the new file beside the output has replaced it, which the ReplacedFile then takes
// away: an existing output stays byte for byte as it was.
int Convert() {
    const std::string outputPath = engine::SettingsPath(platform::WindowsDirectory());
    if (engine::IsTooLong(outputPath)) {
        return Fail(WithErrorNumber(converter::kCannotCreateStart, outputPath, platform::kFilenameTooLong,
                                    converter::kNothingConverted));
    }

    // The legacy file is opened first, so that an existing output survives a run without one.
    platform::ErrorNumber error = platform::kNoError;
    // "Orvo.dat" comes from the Windows release and "Orvo.ini" replaces the one it used: both keep Windows' line
    // ends on every platform, which the native reader reads as well.
    engine::LineReader legacy(platform::File::OpenForReading(std::string(converter::kLegacyFileName), error),
                              platform::kWindowsLineRules);
    if (error == platform::kFileNotFound) {
        return Fail(std::string(converter::kLegacyNotFound));
    }
    if (error != platform::kNoError) {
        return FailToRead(error);
    }
    engine::ReplacedFile replaced(outputPath, engine::ReplacedFile::InPlace::kRefused, error);
    if (error != platform::kNoError) {
        return Fail(WithErrorNumber(converter::kCannotCreateStart, outputPath, error, converter::kNothingConverted));
    }

    engine::LineWriter output(replaced.TakeOutput(), platform::kWindowsLineRules);
    const converter::LegacyConversion conversion = converter::ConvertLegacyData(legacy, output);
    if (legacy.ReadError() != platform::kNoError) {
        return FailToRead(legacy.ReadError());
    }
    legacy.Close();
    if (!conversion.foundAnything) {
        return Fail(std::string(converter::kNotLegacyData));
    }
    platform::File converted = output.TakeFile(error);
    if (error != platform::kNoError) {
        return Fail(WithErrorNumber(converter::kCannotWriteStart, outputPath, error, converter::kNothingConverted));
    }
    if (converter::SetSigs(converted, conversion.entryCount) != platform::kNoError) {
        return FailUnhandled(converter::kInOutErrorKind, std::string(converter::kUnableToWriteSettings));
    }
    if (platform::ErrorNumber commitError = replaced.Commit(std::move(converted)); commitError != platform::kNoError) {
        return Fail(
            WithErrorNumber(converter::kCannotWriteStart, outputPath, commitError, converter::kNothingConverted));
    }

    platform::ShowMessageBox(std::string(converter::kConversionComplete), Caption(), platform::BoxKind::kWarning);
    return kExitDone;
}

}  // namespace

int main() {
    try {
        return Convert();
    } catch (const std::bad_alloc&) {
        return FailUnhandled(converter::kOutOfMemoryKind, std::string(converter::kOutOfMemory));
    } catch (const std::exception& error) {
        return FailUnhandled(converter::kGeneralErrorKind, error.what());
    }
}
