// Reading each newer target's files the way its reader does, through the viewer's own readers.
#include "commands/TargetViews.h"

#include "commands/ShownText.h"
#include "engine/forms/TargetForms.h"
#include "engine/model/ReadToEnd.h"
#include "engine/writing/SignatureTarget.h"
#include "engine/writing/TargetSettings.h"
#include "platform/ErrorText.h"
#include "platform/PathParts.h"
#include "platform/System.h"

namespace commands {
namespace {

constexpr std::string_view kNotWritten = "(not written yet)\n";
constexpr std::string_view kCannotRead = "(cannot be read, error ";
constexpr std::size_t kLargestShown = 1024 * 1024;

using BeforeRead = std::function<void(const std::string& file)>;

std::string Shown(const std::string& path, std::string (*reader)(std::string_view), const BeforeRead& beforeRead) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForSharedReading(path, error);
    if (error == platform::kFileNotFound || error == platform::kPathNotFound) {
        return std::string(kNotWritten);
    }
    // A file that is there but cannot be read (another program holds it sharing nothing, say) says why.
    if (error != platform::kNoError) {
        return std::string(kCannotRead) + std::to_string(error) + ": " + platform::ErrorText(error) + ")\n";
    }
    if (beforeRead) {
        beforeRead(path);
    }
    const std::optional<std::string> bytes = engine::ReadToEnd(file, kLargestShown);
    return bytes ? reader(*bytes) : std::string(kNotWritten);
}

}  // namespace

std::vector<TargetView> NewerTargetViews(const std::string& settingsPath, const engine::TSettings& settings,
                                         const BeforeRead& beforeRead) {
    std::vector<TargetView> views;
    for (const engine::Target& target : engine::LoadTargetSettings(settingsPath, settings).targets) {
        if (target.number <= 2) {
            continue;
        }
        const engine::TargetDescription& description = target.description;
        if (description.kind == engine::TargetKind::kText) {
            views.push_back(
                {target.key + ", text: " + description.path, Shown(description.path, ShownPlainText, beforeRead)});
        } else if (description.kind == engine::TargetKind::kHtml) {
            views.push_back(
                {target.key + ", HTML: " + description.path, Shown(description.path, ShownHtmlText, beforeRead)});
        } else {
            const std::string folder = engine::OutlookFolderOf(target);
            const engine::OutlookFiles files =
                engine::OutlookFilesOf(folder, description.outlookName, platform::PathSeparator());
            TargetView view{target.key + ", Outlook signature " + description.outlookName + ": " + folder, ""};
            if (!folder.empty() && !description.outlookName.empty()) {
                view.text = platform::FileNameOf(files.html) + ":\n" + Shown(files.html, ShownHtmlText, beforeRead) +
                            platform::FileNameOf(files.rtf) + ":\n" + Shown(files.rtf, ShownRtfText, beforeRead) +
                            platform::FileNameOf(files.text) + ":\n" + Shown(files.text, ShownPlainText, beforeRead);
            }
            views.push_back(std::move(view));
        }
    }
    return views;
}

std::string ViewsText(const std::vector<TargetView>& views) {
    std::string text;
    for (const TargetView& view : views) {
        text += (text.empty() ? "" : "\n") + view.caption + "\n" + view.text;
        if (!view.text.empty() && view.text.back() != '\n') {
            text += '\n';
        }
    }
    return text;
}

}  // namespace commands
