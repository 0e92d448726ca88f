// One change made in a file's text, by the editor its kind has.
#include "mailsetup/EditedText.h"

#include "converter/SigsWriter.h"
#include "engine/model/SettingsFile.h"
#include "mailsetup/MarkedBlock.h"
#include "mailsetup/SectionKeys.h"
#include "mailsetup/ThunderbirdPrefs.h"

namespace mailsetup {

std::optional<std::string> Edited(const std::string& contents, const mailcheck::ClientChange& change) {
    switch (change.kind) {
        case mailcheck::ChangeKind::kPreferences: {
            std::vector<std::pair<std::string, std::string>> lines;
            for (const auto& [key, value] : change.values) {
                const std::string start = PreferenceStart(key);
                lines.emplace_back(start + value + ");", start);
            }
            return WithBlockLines(contents, lines, LineSyntax::kSlashComments);
        }
        case mailcheck::ChangeKind::kRcLines:
            return WithBlockLines(contents, change.values, LineSyntax::kHashComments);
        case mailcheck::ChangeKind::kIniKeys:
            return WithSectionKeys(contents, change.section, change.values, change.delimiters);
        case mailcheck::ChangeKind::kSettingsKey: {
            // Where the file has no [Files] section the converter's update adds one at its end, where it would stand
            // in the last entry of the [Body]: such a file is changed by hand.
            if (engine::ReadFilesSection(contents).editorLine == 0) {
                return std::nullopt;
            }
            std::string updated = contents;
            for (const auto& [key, value] : change.values) {
                updated = converter::WithFilesKey(updated, key, value);
            }
            return updated;
        }
        case mailcheck::ChangeKind::kWholeFile:
            return change.values.front().second;
        // Made as the files they stand for, or not edited as text.
        case mailcheck::ChangeKind::kEvolutionScript:
        case mailcheck::ChangeKind::kLink:
        case mailcheck::ChangeKind::kRegistryValues:  // no file: the registry's own calls make it
        case mailcheck::ChangeKind::kNone:
            break;
    }
    return std::nullopt;
}

}  // namespace mailsetup
