// Fuzzes the conversion over arbitrary 1.x data files: the line reader gives back every line it wrote, and the
// Sigs update is the value the profile reader then finds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "LineModel.h"
#include "converter/Conversion.h"
#include "converter/SigsWriter.h"
#include "engine/model/LineFile.h"
#include "platform/System.h"

namespace {

using fuzzing::Require;

// "MailClient=" and a legacy line of 120 characters.
constexpr std::size_t kLongestLine = 131;
// More than any line holds: the reader keeps whole lines.
constexpr std::size_t kKeepAll = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view legacyBytes = fuzzing::AsText(data, size);
    const testing_support::TempDir& folder = fuzzing::Folder();
    const std::string outputPath = folder.Path("Orvo.ini");
    folder.Write("Orvo.dat", std::string(legacyBytes));
    std::int32_t entryCount = 0;
    platform::File output;
    {
        // As the converter has them: Windows' line ends on every platform.
        engine::LineReader legacy(fuzzing::OpenExisting(folder.Path("Orvo.dat")), platform::kWindowsLineRules);
        engine::LineWriter writer(fuzzing::CreateNew(outputPath), platform::kWindowsLineRules);
        platform::ErrorNumber error = platform::kNoError;
        entryCount = converter::ConvertLegacyData(legacy, writer).entryCount;
        output = writer.TakeFile(error);
        Require(error == platform::kNoError, "the output is written in a writable folder");
    }
    const std::vector<std::string> legacyLines = fuzzing::ModelLines(legacyBytes, platform::kWindowsLineRules);
    Require(entryCount >= 0 && static_cast<std::size_t>(entryCount) <= legacyLines.size(),
            "the entry count counts lines of the data file");

    const std::string converted = folder.Read("Orvo.ini");
    std::vector<std::string> written;
    Require(fuzzing::SplitWrittenLines(converted, written, platform::kWindowsLineRules),
            "every line written ends in CR LF");
    std::vector<std::string> reread;
    {
        engine::LineReader reader(fuzzing::OpenExisting(outputPath), platform::kWindowsLineRules);
        while (!reader.AtEnd()) {
            reread.push_back(reader.ReadLine(kKeepAll));
        }
    }
    Require(reread == written, "the line reader gives back the lines the conversion wrote");
    for (const std::string& line : written) {
        Require(line.size() <= kLongestLine, "no converted line is longer than a key and a legacy line");
    }

    Require(converter::SetSigs(output, entryCount) == platform::kNoError, "the Sigs update succeeds");
    Require(output.Close() == platform::kNoError, "the updated output is closed");
    Require(platform::ProfileString("Files", "Sigs", "", outputPath) == std::to_string(entryCount),
            "the profile reader finds the entry count the Sigs update wrote");
    return 0;
}
