// The newer [Files] keys from one reading: Sig3File to Sig9File, the charset keys and the template keys.
#include "engine/writing/TargetSettings.h"

#include <algorithm>

#include "engine/model/Messages.h"
#include "platform/System.h"

namespace engine {
namespace {

// The newer keys of one read, where each is found in the values.
struct NewerKeys {
    std::vector<platform::ProfileKey> keys;
    // Of target number: its own key, its charset key, its template key; each -1 where it has none.
    int Value(int number) const { return number >= kFirstNewerTarget ? number - kFirstNewerTarget : -1; }
    int Charset(int number) const { return charsets + number; }
    int Template(int number) const { return number >= kFirstNewerTarget ? templates + Value(number) + 1 : -1; }
    int charsets = 0;   // the general charset key; target number's own follows it at charsets + number
    int templates = 0;  // the general template key; those of the newer targets follow it
};

NewerKeys KeysToRead() {
    NewerKeys read;
    for (int number = kFirstNewerTarget; number <= kTargetCount; ++number) {
        read.keys.push_back({TargetKey(number), ""});
    }
    read.charsets = static_cast<int>(read.keys.size());
    read.keys.push_back({std::string(kAllTextCharsetKey), ""});
    for (int number = 1; number <= kTargetCount; ++number) {
        read.keys.push_back({TargetCharsetKey(number), ""});
    }
    read.templates = static_cast<int>(read.keys.size());
    read.keys.push_back({std::string(kAllHtmlTemplateKey), ""});
    for (int number = kFirstNewerTarget; number <= kTargetCount; ++number) {
        read.keys.push_back({TargetTemplateKey(number), ""});
    }
    return read;
}

// The own key's name and value where it is set, else the general key's.
std::pair<std::string, std::string> Chosen(const NewerKeys& read, const std::vector<std::string>& values, int own,
                                           int general) {
    const std::size_t at = values[static_cast<std::size_t>(own)].empty() ? static_cast<std::size_t>(general)
                                                                         : static_cast<std::size_t>(own);
    return {read.keys[at].name, values[at]};
}

bool HoldsControlCharacter(std::string_view value) {
    return std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

TargetSettings LoadTargetSettings(const std::string& settingsPath, const TSettings& settings) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForSharedReading(settingsPath, error);
    // A missing file is left to the writer's own open, which reports it as each target always has.
    if (error != platform::kNoError && error != platform::kFileNotFound) {
        TargetSettings unread;
        unread.readError = error;
        return unread;
    }
    return LoadTargetSettings(file, settings);
}

TargetSettings LoadTargetSettings(platform::File& settingsFile, const TSettings& settings) {
    const NewerKeys read = KeysToRead();
    const std::vector<std::string> values =
        platform::ProfileStrings(std::string(kFilesSectionName), read.keys, settingsFile);
    TargetSettings targets;
    if (settingsFile.ReadError() != platform::kNoError) {
        targets.readError = settingsFile.ReadError();
        return targets;
    }
    for (std::size_t at = static_cast<std::size_t>(read.templates); at < read.keys.size(); ++at) {
        if (!values[at].empty()) {
            targets.templates.push_back({read.keys[at].name, values[at]});
        }
    }
    for (int number = 1; number <= kTargetCount; ++number) {
        // SigFile and Sig2File as the settings record has them, with its default.
        const std::string& named = number == 1   ? settings.SigFile
                                   : number == 2 ? settings.Sig2File
                                                 : values[static_cast<std::size_t>(read.Value(number))];
        std::optional<TargetDescription> description = TargetOf(number, named);
        if (!description) {
            continue;
        }
        Target target;
        target.number = number;
        target.key = TargetKey(number);
        target.description = std::move(*description);
        target.controlCharacter = number >= kFirstNewerTarget && HoldsControlCharacter(named);
        auto [charsetKey, charsetValue] = Chosen(read, values, read.Charset(number), read.charsets);
        if (!charsetValue.empty()) {
            target.charsetKey = std::move(charsetKey);
            target.charsetValue = std::move(charsetValue);
            target.charset = TextCharsetNamed(target.charsetValue).value_or(TextCharset::kUnchanged);
        }
        if (target.description.kind != TargetKind::kText) {
            auto [templateKey, templatePath] = Chosen(read, values, read.Template(number), read.templates);
            if (!templatePath.empty()) {
                target.templateKey = std::move(templateKey);
                target.templatePath = std::move(templatePath);
            }
        }
        targets.newer = targets.newer || number >= kFirstNewerTarget || target.charset != TextCharset::kUnchanged;
        targets.targets.push_back(std::move(target));
    }
    return targets;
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
