// Each finding names the key it is about, at that key's line; an entry's finding stands at its comment line.
// What Outlook's own settings say of its signatures is the mail clients' check's.
#include "engine/TargetCheck.h"

#include <set>

#include "engine/CheckMessages.h"
#include "engine/EntryAttributes.h"
#include "engine/HtmlTemplate.h"
#include "engine/Letters.h"
#include "engine/ReadToEnd.h"
#include "engine/TargetForms.h"
#include "engine/TargetMessages.h"
#include "engine/TargetSettings.h"
#include "platform/System.h"

namespace engine {
namespace {

// A relative image address as the file it names: %20 and the like decoded, the separator the system's own.
std::string ImagePath(const std::string& folder, std::string_view address) {
    std::string path = folder.empty() ? std::string() : folder + platform::PathSeparator();
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (address[i] == '%' && i + 2 < address.size() && std::isxdigit(static_cast<unsigned char>(address[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(address[i + 2]))) {
            path += static_cast<char>(std::stoi(std::string(address.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else if (address[i] == '?' || address[i] == '#') {
            break;
        } else {
            path += address[i] == '/' || address[i] == '\\' ? platform::PathSeparator() : address[i];
        }
    }
    return path;
}

class TargetChecker {
public:
    explicit TargetChecker(const TargetCheckInput& input) : input_(input), targets_(input.targets) {}

    std::vector<Finding> Run() {
        CheckSets();
        std::set<std::string> templatesSeen, charsetsSeen;
        for (const Target& target : targets_.targets) {
            const TargetKind kind = target.description.kind;
            if (target.number > 2 && kind != TargetKind::kOutlook) {
                input_.checkFolder(target.key, target.description.path);
            }
            if (kind == TargetKind::kOutlook) {
                CheckOutlookTarget(target);
            }
            if (!target.templateKey.empty() && templatesSeen.insert(target.templateKey).second) {
                CheckTemplate(target);
            }
            if (!target.charsetKey.empty() && charsetsSeen.insert(target.charsetKey).second) {
                CheckCharset(target);
            }
        }
        return findings_;
    }

private:
    void Add(std::size_t line, std::string text) { findings_.push_back({line, std::move(text)}); }
    void AddAtKey(std::string_view key, std::string text) { Add(input_.keyLine(key), std::move(text)); }

    void CheckSets() {
        if (!input_.drawActive) {
            return;
        }
        std::set<int> wanted;
        bool forEvery = false;
        for (const EntryTarget& entry : input_.entries) {
            forEvery = forEvery || entry.target == kEveryTarget;
            wanted.insert(entry.target);
            if (entry.target != kEveryTarget && !TargetNumbered(targets_, entry.target)) {
                Add(entry.line, "for=" + std::to_string(entry.target) + std::string(kCheckNoTargetStart) +
                                    TargetKey(entry.target) + std::string(kCheckNoTargetEnd));
            }
        }
        for (const Target& target : targets_.targets) {
            if (!input_.entries.empty() && !forEvery && !wanted.contains(target.number)) {
                AddAtKey(target.key, target.key + std::string(kCheckNoEntryForTarget));
            }
        }
    }

    void CheckOutlookTarget(const Target& target) {
        if (target.description.outlookName.empty()) {
            AddAtKey(target.key, target.key + std::string(kOutlookNoName));
            return;
        }
        const std::string folder = OutlookFolderOf(target);
        if (folder.empty()) {
            AddAtKey(target.key, target.key + std::string(kOutlookNoFolder));
        } else if (!platform::FolderExists(folder)) {
            AddAtKey(target.key, target.key + std::string(kCheckNoSignaturesFolder) + folder +
                                     std::string(kCheckNoSignaturesFolderEnd));
        }
    }

    void CheckTemplate(const Target& target) {
        platform::ErrorNumber error = platform::kNoError;
        platform::File file = platform::File::OpenForReading(target.templatePath, error);
        const std::optional<std::string> html =
            error == platform::kNoError ? ReadToEnd(file) : std::optional<std::string>();
        const FilledTemplate filled =
            html ? FillTemplate(*html, "", "", "") : FilledTemplate{{}, TemplateProblem::kUnreadable};
        if (filled.problem != TemplateProblem::kNone) {
            AddAtKey(target.templateKey, TemplateWarning(filled.problem, target.templateKey, target.templatePath));
            return;
        }
        const std::string folder = FolderOf(target.templatePath);
        for (const std::string& image : RelativeImages(*html)) {
            if (!platform::FileExists(ImagePath(folder, image))) {
                AddAtKey(target.templateKey,
                         target.templateKey + "=" + target.templatePath + std::string(kCheckMissingImage) + image);
            }
        }
    }

    void CheckCharset(const Target& target) {
        const std::string setting = target.charsetKey + "=" + target.charsetValue;
        const std::optional<TextCharset> charset = TextCharsetNamed(target.charsetValue);
        if (!charset) {
            AddAtKey(target.charsetKey, setting + std::string(kCheckUnknownCharset));
            return;
        }
        const std::u32string lost = Encode(input_.texts, *charset).lost;
        if (!lost.empty()) {
            std::string letters;
            for (const char32_t letter : lost) {
                (letters += letters.empty() ? "" : " ");
                AppendUtf8(letters, letter);
            }
            AddAtKey(target.charsetKey, setting + std::string(kCheckCharsetLoses) + letters);
        }
    }

    const TargetCheckInput& input_;
    TargetSettings targets_;
    std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> CheckTargets(const TargetCheckInput& input) { return TargetChecker(input).Run(); }

}  // namespace engine
