// The section search and the Files, Header and Body blocks of the conversion, in the 1.x reading order.
#include "converter/Conversion.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "converter/ConverterMessages.h"
#include "engine/model/Messages.h"

namespace converter {
namespace {

constexpr std::size_t kLegacyLineKeep = 120;
constexpr int kMaxHeaderLines = 10;

using engine::kBodySection;
using engine::kFilesSection;
using engine::kHeaderSection;

class Conversion {
public:
    Conversion(engine::LineReader& legacy, engine::LineWriter& output) : legacy_(legacy), output_(output) {}

    LegacyConversion Run() {
        SearchSections();
        WriteBody();
        return {entryCount_, foundAnything_};
    }

private:
    // The section tests look at the tested line, which every read but the signature-file line's replaces.
    std::string Read() {
        tested_ = ReadUntested();
        return tested_;
    }

    std::string ReadUntested() { return legacy_.ReadLine(kLegacyLineKeep); }

    std::string ReadPastComments() {
        std::string line;
        do {
            line = Read();
        } while (engine::IsCommentLine(line));
        return line;
    }

    void SearchSections() {
        do {
            Read();
            if (tested_.starts_with(kFilesSection)) {
                WriteFilesBlock();
            }
            if (tested_.starts_with(kHeaderSection)) {
                WriteHeaderBlock();
            }
        } while (!tested_.starts_with(kBodySection) && !legacy_.AtEnd());
    }

    // A line feed inside a value would start a key line of its own for the profile reader, which ends the value
    // there: so the value is cut there.
    void WriteValue(std::string_view key, std::string value) {
        value.resize(std::min(value.size(), value.find('\n')));
        foundAnything_ = foundAnything_ || !value.empty();
        output_.WriteLine(std::string(key) + value);
    }

    void WriteFilesBlock() {
        output_.WriteLine(kFilesSection);
        WriteValue(kMailClientKey, ReadPastComments());
        // The signature file's line is read as the 1.x program read it: straight into its setting, past the section
        // tests, which in this pass still look at the mail client's line. A path that begins like a section line is
        // so still taken as a path.
        WriteValue(kSigFileKey, ReadUntested());
        for (std::string_view line : kFixedSettings) {
            output_.WriteLine(line);
        }
    }

    // Lines after the tenth header line, and the comment line that ends a shorter header, are left to the search.
    void WriteHeaderBlock() {
        output_.WriteLine(kHeaderSection);
        output_.WriteLine(ReadPastComments());
        for (int copied = 1; copied < kMaxHeaderLines; ++copied) {
            std::string line = Read();
            if (engine::IsCommentLine(line)) {
                break;
            }
            output_.WriteLine(line);
        }
        output_.WriteLine(kCommentLine);
        output_.WriteLine("");
    }

    // Every comment line after the first entry line closes one entry.
    void WriteBody() {
        output_.WriteLine(kBodySection);
        output_.WriteLine(kCommentLine);
        const std::string first = ReadPastComments();
        foundAnything_ = foundAnything_ || !first.empty();
        output_.WriteLine(first);
        while (!legacy_.AtEnd()) {
            std::string line = Read();
            if (engine::IsCommentLine(line)) {
                ++entryCount_;
            }
            output_.WriteLine(line);
        }
        foundAnything_ = foundAnything_ || entryCount_ > 0;
    }

    engine::LineReader& legacy_;
    engine::LineWriter& output_;
    std::string tested_;
    std::int32_t entryCount_ = 0;
    bool foundAnything_ = false;
};

}  // namespace

LegacyConversion ConvertLegacyData(engine::LineReader& legacy, engine::LineWriter& output) {
    return Conversion(legacy, output).Run();
}

}  // namespace converter
