// Each finding names the key it is about, at that key's line; an entry's finding stands at its comment line.
// What Outlook's own settings say of its signatures is the mail clients' check's.
#include "engine/check/TargetCheck.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "engine/check/CheckMessages.h"
#include "engine/forms/HtmlTemplate.h"
#include "engine/forms/Letters.h"
#include "engine/forms/TargetForms.h"
#include "engine/forms/TargetTemplate.h"
#include "engine/forms/TemplateMessages.h"
#include "engine/model/EntryAttributes.h"
#include "engine/writing/TargetMessages.h"
#include "engine/writing/TargetSettings.h"
#include "platform/System.h"

namespace engine {
namespace {

// A template that names more missing images than this has lost its folder of images: the rest are counted.
constexpr std::size_t kMostMissingImagesNamed = 20;

class TargetChecker {
public:
    explicit TargetChecker(const TargetCheckInput& input) : input_(input), targets_(input.targets) {}

    std::vector<Finding> Run() {
        CheckSets();
        const std::optional<platform::FileIdentity> settingsFile = platform::IdentityOf(input_.settingsPath);
        std::set<std::string> templatesSeen, charsetsSeen;
        for (const Target& target : targets_.targets) {
            const TargetKind kind = target.description.kind;
            if (target.controlCharacter) {
                AddAtKey(target.key, target.key + std::string(kTargetControlCharacter));
                continue;
            }
            if (target.number > 2 && kind != TargetKind::kOutlook) {
                input_.checkFolder(target.key, target.description.path);
            }
            if (kind == TargetKind::kOutlook) {
                CheckOutlookTarget(target);
            }
            // As the writer refuses it: compared as files, so that any spelling of the settings file is caught.
            const std::vector<std::string> files = FilesOf(target);
            if (settingsFile && std::any_of(files.begin(), files.end(), [&settingsFile](const std::string& file) {
                    return platform::IdentityOf(file) == settingsFile;
                })) {
                AddAtKey(target.key, target.key + std::string(kCheckIsSettingsFile));
            }
            if (const std::optional<NamedTemplate> named = TemplateWrittenOver(target, targets_)) {
                AddAtKey(target.key,
                         TemplateWrittenOverStart(target, *named) + std::string(kCheckTargetIsATemplateEnd));
            }
            if (!target.templateKey.empty() && templatesSeen.insert(target.templateKey).second) {
                CheckTemplate(target);
            }
            if (!target.charsetKey.empty() && charsetsSeen.insert(target.charsetKey).second) {
                CheckCharset(target);
            }
        }
        CheckLostLetters();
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
        } else {
            const OutlookFiles files =
                OutlookFilesOf(folder, target.description.outlookName, platform::PathSeparator());
            for (const std::string* file : {&files.html, &files.rtf, &files.text}) {
                if (platform::NameCountOf(*file) > 1) {
                    AddAtKey(target.key, *file + std::string(kSetFileOtherName));
                }
            }
        }
    }

    void CheckTemplate(const Target& target) {
        const TemplateFile read = ReadTemplate(target);
        const FilledTemplate filled = read.problem == TemplateProblem::kNone ? FillTemplate(read.html, "", "", "")
                                                                             : FilledTemplate{{}, read.problem};
        if (filled.problem != TemplateProblem::kNone) {
            AddAtKey(target.templateKey, TemplateWarning(filled.problem, target.templateKey, target.templatePath));
            return;
        }
        const std::string setting = target.templateKey + "=" + target.templatePath;
        std::set<std::string> looked;
        std::size_t missing = 0;
        for (std::string& image : RelativeImages(read.html)) {
            if (!looked.insert(image).second || platform::FileExists(ImageFileOf(read.folder, image))) {
                continue;
            }
            if (++missing <= kMostMissingImagesNamed) {
                AddAtKey(target.templateKey, setting + std::string(kCheckMissingImage) + image);
            }
        }
        if (missing > kMostMissingImagesNamed) {
            AddAtKey(target.templateKey, setting + std::string(kCheckMoreMissingImages) +
                                             std::to_string(missing - kMostMissingImagesNamed) +
                                             std::string(kCheckMoreMissingImagesEnd));
        }
    }

    void CheckCharset(const Target& target) {
        const std::string setting = target.charsetKey + "=" + target.charsetValue;
        if (!TextCharsetNamed(target.charsetValue)) {
            AddAtKey(target.charsetKey, setting + std::string(kCheckUnknownCharset));
        }
    }

    // The letters that target's plain text loses in any signature it may receive, each once: those the ANSI code
    // page lacks, where it is written in that code page.
    LetterSet LettersLostBy(const Target& target) const {
        if (!input_.letters || PlainTextCharset(target) != TextCharset::kAnsi) {
            return {};
        }
        return input_.letters->LettersFor(target.number, input_.drawActive);
    }

    // What a charset key loses over the targets it serves: their letters together, and those it names, each
    // target's first in turn after the letters of the targets before it.
    struct Loss {
        const Target* target;
        LetterSet letters;
        std::vector<char32_t> named;
    };

    // Each key whose charset loses letters, named once with the letters of every target it serves. Only a key can
    // choose such a charset: without one a text target keeps the settings file's bytes and an Outlook set's .txt
    // takes UTF-16 where the ANSI code page falls short.
    void CheckLostLetters() {
        std::vector<Loss> losses;
        for (const Target& target : targets_.targets) {
            const LetterSet lost = LettersLostBy(target);
            if (lost.Count() == 0) {
                continue;
            }
            auto known = std::find_if(losses.begin(), losses.end(), [&target](const Loss& loss) {
                return loss.target->charsetKey == target.charsetKey;
            });
            if (known == losses.end()) {
                known = losses.insert(losses.end(), Loss{&target, {}, {}});
            }
            for (const auto& [place, letter] : lost.First()) {
                if (known->named.size() < kLettersNamed && !known->letters.Has(letter)) {
                    known->named.push_back(letter);
                }
            }
            known->letters.Merge(lost);
        }
        for (const Loss& loss : losses) {
            std::string letters;
            for (const char32_t letter : loss.named) {
                (letters += letters.empty() ? "" : " ");
                AppendUtf8(letters, letter);
            }
            if (loss.letters.Count() > kLettersNamed) {
                letters.append(kCheckCharsetLosesMore)
                    .append(std::to_string(loss.letters.Count() - kLettersNamed))
                    .append(kCheckCharsetLosesMoreEnd);
            }
            AddAtKey(loss.target->charsetKey, loss.target->charsetKey + "=" + loss.target->charsetValue +
                                                  std::string(kCheckCharsetLoses) + letters);
        }
    }

    const TargetCheckInput& input_;
    TargetSettings targets_;
    std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> CheckTargets(const TargetCheckInput& input) { return TargetChecker(input).Run(); }

}  // namespace engine
