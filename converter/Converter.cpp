// The converter: "Orvo.dat" of the working directory becomes "Orvo.ini" in the Windows directory, in one run.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "converter/Conversion.h"
#include "converter/ConverterMessages.h"
#include "converter/SigsWriter.h"
#include "engine/LineFile.h"
#include "engine/Messages.h"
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

// The box of an error that no step handles, which ends the run.
int FailUnhandled(std::string_view kind, const std::string& message) {
    std::string text = std::string(converter::kUnhandledErrorStart) + std::string(kind) +
                       std::string(converter::kUnhandledErrorWhere) + message + ".";
    platform::ShowMessageBox(text, std::string(converter::kApplicationErrorCaption),
                             platform::BoxKind::kApplicationError);
    return kExitFailed;
}

int Convert() {
    const std::string outputPath = engine::SettingsPath(platform::WindowsDirectory());

    // The legacy file is opened first, so that an existing output survives a run without one.
    platform::ErrorNumber error = platform::kNoError;
    platform::File legacyFile = platform::File::OpenForReading(std::string(converter::kLegacyFileName), error);
    if (error == platform::kFileNotFound) {
        return Fail(std::string(converter::kLegacyNotFound));
    }
    if (error != platform::kNoError) {
        return Fail(std::string(converter::kLegacyNotReadable) + std::string(converter::kErrorNumberStart) +
                    std::to_string(error));
    }
    platform::File outputFile = platform::File::CreateForWriting(outputPath, error);
    if (error != platform::kNoError) {
        return Fail(WithErrorNumber(converter::kCannotCreateStart, outputPath, error, converter::kNothingConverted));
    }

    // "Orvo.dat" comes from the Windows release and "Orvo.ini" replaces the one it used: both keep Windows' line
    // ends on every platform, which the native reader reads as well.
    engine::LineReader legacy(std::move(legacyFile), platform::kWindowsLineRules);
    engine::LineWriter output(std::move(outputFile), platform::kWindowsLineRules);
    const std::int32_t entryCount = converter::ConvertLegacyData(legacy, output);
    legacy.Close();
    if (platform::ErrorNumber writeError = output.Close(); writeError != platform::kNoError) {
        return Fail(
            WithErrorNumber(converter::kCannotWriteStart, outputPath, writeError, converter::kOutputIncomplete));
    }

    if (converter::SetSigs(outputPath, entryCount) != platform::kNoError) {
        return FailUnhandled(converter::kInOutErrorKind, std::string(converter::kUnableToWriteSettings));
    }

    platform::ShowMessageBox(std::string(converter::kConversionComplete), Caption(), platform::BoxKind::kWarning);
    return kExitDone;
}

}  // namespace

int main() {
    try {
        return Convert();
    } catch (const std::exception& error) {
        return FailUnhandled(converter::kGeneralErrorKind, error.what());
    }
}
