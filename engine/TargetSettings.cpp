// The newer [Files] keys from one reading: Sig3File to Sig9File, the charset keys and the template keys.
#include "engine/TargetSettings.h"

#include "engine/Messages.h"
#include "platform/System.h"

namespace engine {
namespace {

// The keys of one read, in this order: the newer target keys, the charset keys, the template keys, each list
// from number 1 with a general key in front.
constexpr int kFirstNewerTarget = 3;

std::vector<platform::ProfileKey> NewerKeys() {
    std::vector<platform::ProfileKey> keys;
    for (int number = 1; number <= kTargetCount; ++number) {
        keys.push_back({TargetKey(number), ""});
    }
    keys.push_back({std::string(kAllTextCharsetKey), ""});
    for (int number = 1; number <= kTargetCount; ++number) {
        keys.push_back({TargetCharsetKey(number), ""});
    }
    keys.push_back({std::string(kAllHtmlTemplateKey), ""});
    for (int number = 1; number <= kTargetCount; ++number) {
        keys.push_back({TargetTemplateKey(number), ""});
    }
    return keys;
}

}  // namespace

TargetSettings LoadTargetSettings(const std::string& settingsPath, const TSettings& settings) {
    const std::vector<platform::ProfileKey> keys = NewerKeys();
    const std::vector<std::string> values =
        platform::ProfileStrings(std::string(kFilesSectionName), keys, settingsPath);
    const auto value = [&](std::size_t at) -> const std::string& { return values[at]; };
    const std::size_t charsets = kTargetCount;
    const std::size_t templates = charsets + 1 + kTargetCount;
    TargetSettings read;
    for (int number = 1; number <= kTargetCount; ++number) {
        // SigFile and Sig2File as the settings record has them, with its default.
        const std::string& named = number == 1 ? settings.SigFile : number == 2 ? settings.Sig2File : value(number - 1);
        std::optional<TargetDescription> description = TargetOf(number, named);
        if (!description) {
            continue;
        }
        Target target;
        target.number = number;
        target.key = TargetKey(number);
        target.description = std::move(*description);
        const std::size_t own = charsets + static_cast<std::size_t>(number);
        if (!value(own).empty() || !value(charsets).empty()) {
            target.charsetKey = value(own).empty() ? keys[charsets].name : keys[own].name;
            target.charsetValue = ChosenValue(value(own), value(charsets));
            target.charset = TextCharsetNamed(target.charsetValue).value_or(TextCharset::kUnchanged);
        }
        const std::size_t ownTemplate = templates + static_cast<std::size_t>(number);
        if (target.description.kind != TargetKind::kText &&
            (!value(ownTemplate).empty() || !value(templates).empty())) {
            target.templateKey = value(ownTemplate).empty() ? keys[templates].name : keys[ownTemplate].name;
            target.templatePath = ChosenValue(value(ownTemplate), value(templates));
        }
        read.newer = read.newer || number >= kFirstNewerTarget || target.charset != TextCharset::kUnchanged;
        read.targets.push_back(std::move(target));
    }
    return read;
}

std::optional<Target> TargetNumbered(const TargetSettings& targets, int number) {
    for (const Target& target : targets.targets) {
        if (target.number == number) {
            return target;
        }
    }
    return std::nullopt;
}

}  // namespace engine
