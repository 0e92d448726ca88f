// Every target a settings file names, with the charset and the HTML template each is written with.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/forms/TextCharset.h"
#include "engine/model/Settings.h"
#include "engine/writing/SignatureTarget.h"

namespace engine {

struct Target {
    int number = 1;   // 1 to kTargetCount
    std::string key;  // "SigFile" ... "Sig9File"
    TargetDescription description;
    // The charset of a text target and of an Outlook set's plain-text file; charsetKey is where it came from
    // (empty: no key chose one).
    TextCharset charset = TextCharset::kUnchanged;
    std::string charsetKey;
    std::string charsetValue;  // as written; a value that names no charset leaves kUnchanged
    // The HTML template of an HTML or Outlook target; empty: none. templateKey: the key that named it.
    std::string templatePath;
    std::string templateKey;
    // A newer key's value holds a byte below 0x20, which no file name on Windows may hold: the target is refused
    // with its key named, on every system alike, instead of a name cut at a NUL.
    bool controlCharacter = false;
};

// A template key that is set, and the file it names.
struct NamedTemplate {
    std::string key;
    std::string path;
};

struct TargetSettings {
    std::vector<Target> targets;  // the targets that are named, in number order
    // Every template the template keys name, whether a target is filled from it or not: none is ever written over.
    std::vector<NamedTemplate> templates;
    // A key that only the newer targets brought is set: the targets are all written in one walk over the file
    // instead of one pass each.
    bool newer = false;
    // Why the settings file could not be read whole (its open or a read failed): the targets are then not known,
    // and nothing may be written from them.
    platform::ErrorNumber readError = platform::kNoError;
};

// The targets of settings (whose SigFile and Sig2File name the first two) and the newer [Files] keys of the file
// at settingsPath, all of those read at once.
TargetSettings LoadTargetSettings(const std::string& settingsPath, const TSettings& settings);
// The same from the settings file, open, from its first byte.
TargetSettings LoadTargetSettings(platform::File& settingsFile, const TSettings& settings);

// The target of number among targets; none where it is not named.
std::optional<Target> TargetNumbered(const TargetSettings& targets, int number);

}  // namespace engine
