// Reading a target's template, finding its images and telling it from the target's own files.
#include "engine/TargetTemplate.h"

#include <cctype>
#include <optional>

#include "engine/ReadToEnd.h"
#include "engine/TargetForms.h"
#include "platform/System.h"

namespace engine {

TemplateFile ReadTemplate(const Target& target) {
    TemplateFile read;
    read.folder = FullFolder(FolderOf(target.templatePath));
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForReading(target.templatePath, error);
    if (error != platform::kNoError) {
        read.problem = TemplateProblem::kUnreadable;
        return read;
    }
    std::optional<std::string> html = ReadToEnd(file, kLargestTemplate);
    if (!html) {
        read.problem = TemplateProblem::kTooLarge;
        return read;
    }
    read.html = std::move(*html);
    return read;
}

std::string FullFolder(const std::string& folder) {
    const bool full =
        !folder.empty() && (folder[0] == '/' || folder[0] == '\\' || (folder.size() >= 2 && folder[1] == ':'));
    if (full) {
        return folder;
    }
    const std::string current = platform::CurrentDirectory();
    return folder.empty() ? current : current + platform::PathSeparator() + folder;
}

std::string ImageFileOf(const std::string& folder, std::string_view address) {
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

bool WritesOverItsTemplate(const Target& target) {
    if (target.templatePath.empty()) {
        return false;
    }
    const std::optional<platform::FileIdentity> templateFile = platform::IdentityOf(target.templatePath);
    if (!templateFile) {
        return false;
    }
    for (const std::string& file : FilesOf(target)) {
        if (platform::IdentityOf(file) == templateFile) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
