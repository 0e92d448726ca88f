// Fuzzes the signature writer over arbitrary settings files, the newer targets, their charsets, templates and for=
// attributes among them: what reaches a target is always a sound signature, and a target that cannot be written
// is one the warnings name.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "LineModel.h"
#include "engine/draw/Selection.h"
#include "engine/forms/TargetForms.h"
#include "engine/model/Messages.h"
#include "engine/model/Settings.h"
#include "engine/writing/SignatureWriter.h"
#include "engine/writing/TargetSettings.h"
#include "platform/Utf8.h"

namespace {

using fuzzing::Require;

constexpr std::size_t kCopyLine = 81;
constexpr std::uint32_t kMillisecondsPerDay = 86400000;

// Stands for the fuzz folder in an input, so that seeds can give an Outlook set or a template a full path in it.
constexpr std::string_view kFolderToken = "@DIR@";

// Templates the inputs can name: one with both markers, one with none.
constexpr std::string_view kTemplate = "<html><body><p>{{header}}</p><div>{{entry}}</div></body></html>";
constexpr std::string_view kTemplateWithoutMarker = "<html><body><p>Ann</p></body></html>";

// The files the harness keeps for itself; a target that named one would not be a fault of the writer's.
const std::set<std::string> kHarnessFiles = {"Orvo.ini", "Orvo.tmp", "Orvo.drw", "sig.txt", "sig2.txt"};

// The clock comes from the file, so that every input draws an entry of its own, and the same one on every run.
std::uint32_t ClockFor(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash % kMillisecondsPerDay;
}

std::string WithFolder(std::string_view file, const std::string& folder) {
    std::string text;
    for (std::size_t at = 0; at < file.size();) {
        if (file.substr(at, kFolderToken.size()) == kFolderToken) {
            text += folder;
            at += kFolderToken.size();
        } else {
            text += file[at++];
        }
    }
    return text;
}

// A file name of the folder's own: no separator, not the folder itself or its parent, short enough for any system.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos && !kHarnessFiles.contains(std::string(name));
}

// path names a file right in folder: a plain name (the writer runs there) or the folder's path and a plain name.
bool InFolder(std::string_view path, const std::string& folder) {
    if (path.starts_with(folder + "/")) {
        path.remove_prefix(folder.size() + 1);
    }
    return IsPlainName(path);
}

// Every file that the newer targets of the input write or read lies in the folder, and no two targets share a
// file, so that a run touches nothing else and each file tells of one target. A target that names a template is
// left to the template's own tests: its refusal leaves a file there that this harness did not make for it.
bool StaysInFolder(const engine::TargetSettings& targets, const std::string& folder) {
    const auto nameOf = [](const std::string& path) { return std::filesystem::path(path).filename().string(); };
    std::set<std::string> names = {"sig.txt", "sig2.txt", "t.htm", "plain.htm"};
    for (const engine::Target& target : targets.targets) {
        if (!target.templatePath.empty()) {
            if (!InFolder(target.templatePath, folder)) {
                return false;
            }
            names.insert(nameOf(target.templatePath));
        }
    }
    for (const engine::Target& target : targets.targets) {
        if (target.number <= 2) {
            continue;
        }
        // A value too long for any path is refused before its letters are looked at, and ends the rotation.
        if (target.controlCharacter && target.description.path.size() + target.description.outlookName.size() > 64) {
            return false;
        }
        for (const std::string& path : engine::FilesOf(target)) {
            if (!InFolder(path, folder) || !names.insert(nameOf(path)).second) {
                return false;
            }
        }
    }
    return true;
}

// The warning is about target: it begins with the target's key or with the key of its template.
bool Names(const std::string& warning, const engine::Target& target) {
    return warning.starts_with(target.key + " ") ||
           (!target.templateKey.empty() && warning.starts_with(target.templateKey + "="));
}

void EmptyFolder(const testing_support::TempDir& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        std::filesystem::remove_all(entry.path());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const testing_support::TempDir& folder = fuzzing::Folder();
    const std::string file = WithFolder(fuzzing::AsText(data, size), folder.Path());
    EmptyFolder(folder);
    folder.Write("Orvo.ini", file);
    folder.Write("t.htm", std::string(kTemplate));
    folder.Write("plain.htm", std::string(kTemplateWithoutMarker));

    // Sigs and Rev as the file sets them; SigFile and Sig2File are always the two files of the folder.
    engine::TSettings settings = engine::LoadSettings(folder.Path("Orvo.ini"));
    settings.SigFile = folder.Path("sig.txt");
    settings.Sig2File = folder.Path("sig2.txt");
    const engine::TargetSettings targets = engine::LoadTargetSettings(folder.Path("Orvo.ini"), settings);
    if (!StaysInFolder(targets, folder.Path())) {
        return -1;
    }
    std::vector<std::string> warnings;
    int endRequests = 0;
    const std::uint32_t clock = ClockFor(file);
    engine::SignatureWriter writer(
        settings, folder.Path("Orvo.ini"),
        {[clock] { return clock; }, [&warnings](const std::string& message) { warnings.push_back(message); },
         [&endRequests] { ++endRequests; }});
    {
        // "Orvo.tmp" and the relative targets go to the working folder.
        testing_support::ScopedWorkingDirectory inFolder(folder.Path());
        writer.WriteNewSignatures();
    }
    if (file.substr(0, 2) == "\xFF\xFE" || file.substr(0, 2) == "\xFE\xFF") {
        Require(warnings == std::vector<std::string>{std::string(engine::kSettingsUtf16)} && endRequests == 1,
                "a settings file in UTF-16 is reported once");
        Require(folder.Read("sig.txt").empty() && folder.Read("sig2.txt").empty(),
                "a settings file in UTF-16 writes no signature");
        return 0;
    }
    Require(endRequests == 0, "a rotation in a writable folder ends nothing");
    for (const std::string& warning : warnings) {
        bool named = false;
        for (const engine::Target& target : targets.targets) {
            named = named || Names(warning, target);
        }
        Require(named,
                "a rotation in a writable folder reports only a target that its settings keep from being written");
    }
    for (const engine::Target& target : targets.targets) {
        const bool refused =
            std::any_of(warnings.begin(), warnings.end(), [&target](const std::string& w) { return Names(w, target); });
        for (const std::string& path : engine::FilesOf(target)) {
            Require(std::filesystem::exists(std::filesystem::path(folder.Path()) / path) != refused,
                    "every target is written whole, but one that a warning names, which is not written at all");
        }
    }

    const std::string primary = folder.Read("sig.txt");
    // A Draw key draws apart from the clock, and so do the newer targets, for each target another entry where it
    // can.
    const bool selected = engine::Selection(settings.Draw, "", {}).Active();
    Require(selected || targets.newer || primary == folder.Read("sig2.txt"),
            "two passes on one clock value write the same signature");

    const std::vector<std::string> lines = fuzzing::ModelLines(file, platform::TextLineRules());
    std::set<std::string_view> copyLines;
    for (const std::string& line : lines) {
        const std::string_view cut = std::string_view(line).substr(0, kCopyLine);
        // A cut that falls inside a UTF-8 character goes back to the character's start.
        copyLines.insert(cut);
        copyLines.insert(cut.substr(0, platform::WholeCharactersLength(cut)));
    }
    // Every text target in the settings file's own bytes holds lines of it.
    std::vector<std::string> textFiles;
    for (const engine::Target& target : targets.targets) {
        if (target.description.kind == engine::TargetKind::kText && target.charset == engine::TextCharset::kUnchanged &&
            !target.controlCharacter) {
            textFiles.push_back(std::filesystem::path(target.description.path).filename().string());
        }
    }
    for (const std::string& textFile : textFiles) {
        std::vector<std::string> written;
        Require(fuzzing::SplitWrittenLines(folder.Read(textFile), written, platform::TextLineRules()),
                "every line written ends in the platform's line end");
        Require(written.size() <= lines.size(), "a signature has no more lines than the settings file");
        for (const std::string& line : written) {
            Require(line.size() <= kCopyLine, "no line of a signature is longer than 81 characters");
            Require(copyLines.count(line) == 1,
                    "every line of a signature is a line of the settings file, cut to 81 and to whole UTF-8 "
                    "characters");
        }
    }
    return 0;
}
