// Reading a target's template, finding its images and telling it from the target's own files.
#include "engine/forms/TargetTemplate.h"

#include <cctype>
#include <optional>

#include "engine/forms/TargetForms.h"
#include "engine/forms/TemplateMessages.h"
#include "engine/model/Messages.h"
#include "engine/model/ReadToEnd.h"
#include "platform/PathParts.h"
#include "platform/System.h"

namespace engine {

TemplateFile ReadTemplate(const Target& target) {
    TemplateFile read;
    read.folder = FullFolder(platform::FolderOf(target.templatePath));
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForSharedReading(target.templatePath, error);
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

namespace {

// The root of a path such as current: its drive ("C:") or its share ("\\\\server\\share"); empty where the system
// has one root, as POSIX does.
std::string RootOf(const std::string& current) {
    if (platform::PathSeparator() != '\\') {
        return {};
    }
    if (current.size() >= 2 && current[1] == ':') {
        return current.substr(0, 2);
    }
    if (current.starts_with("\\\\")) {
        const std::size_t server = current.find('\\', 2);
        const std::size_t share = server == std::string::npos ? server : current.find('\\', server + 1);
        return current.substr(0, share);
    }
    return {};
}

}  // namespace

std::string FullFolder(const std::string& folder) {
    const bool unc = folder.starts_with("\\\\") || folder.starts_with("//");
    if (unc || (folder.size() >= 2 && folder[1] == ':')) {
        return folder;
    }
    const std::string current = platform::CurrentDirectory();
    // Rooted without a drive (\Sigs on Windows), a folder is on the current folder's drive.
    if (!folder.empty() && (folder[0] == '/' || folder[0] == '\\')) {
        return RootOf(current) + folder;
    }
    return folder.empty() || folder == "." ? current : current + platform::PathSeparator() + folder;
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

std::optional<NamedTemplate> TemplateWrittenOver(const Target& target, const TargetSettings& settings) {
    std::vector<std::pair<platform::FileIdentity, const NamedTemplate*>> templates;
    for (const NamedTemplate& named : settings.templates) {
        if (const std::optional<platform::FileIdentity> identity = platform::IdentityOf(named.path)) {
            templates.emplace_back(*identity, &named);
        }
    }
    if (templates.empty()) {
        return std::nullopt;
    }
    for (const std::string& file : FilesOf(target)) {
        for (const std::string& written :
             {file, file + std::string(kReplacementSuffix), file + std::string(kPreviousSuffix)}) {
            const std::optional<platform::FileIdentity> identity = platform::IdentityOf(written);
            for (const auto& [templateFile, named] : templates) {
                if (identity == templateFile) {
                    return *named;
                }
            }
        }
    }
    return std::nullopt;
}

std::string TemplateWrittenOverStart(const Target& target, const NamedTemplate& named) {
    return target.key + std::string(kTargetIsATemplate) + named.key + "=" + named.path;
}

}  // namespace engine
