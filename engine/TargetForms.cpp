// Rendering one drawn signature for each kind of target, the user's template read afresh for every write so that
// an edit shows at once.
#include "engine/TargetForms.h"

#include "engine/HtmlSignature.h"
#include "engine/HtmlTemplate.h"
#include "engine/ReadToEnd.h"
#include "engine/RtfSignature.h"
#include "engine/TargetMessages.h"
#include "platform/SignaturesFolder.h"
#include "platform/System.h"

namespace engine {

std::string FolderOf(const std::string& path) {
    const std::string::size_type cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

namespace {

// Templates are signatures, not documents; a larger file is taken for a wrong one.
constexpr std::size_t kLargestTemplate = 4 * 1024 * 1024;

// A template's folder as the written file's reader must find it: relative to the program's own folder.
std::string FullFolder(const std::string& folder) {
    const bool full =
        !folder.empty() && (folder[0] == '/' || folder[0] == '\\' || (folder.size() >= 2 && folder[1] == ':'));
    if (full) {
        return folder;
    }
    const std::string current = platform::CurrentDirectory();
    return folder.empty() ? current : current + platform::PathSeparator() + folder;
}

// The HTML of target around drawn: its template filled where it has one, else a document of its own in charset.
// writtenFolder: where the HTML goes, against which the template's images are found.
std::string HtmlOf(const Target& target, const DrawnSignature& drawn, HtmlCharset charset,
                   const std::string& writtenFolder, std::string& warning) {
    const std::string& first = drawn.entryFirst ? drawn.entry : drawn.header;
    const std::string& second = drawn.entryFirst ? drawn.header : drawn.entry;
    if (target.templatePath.empty()) {
        return HtmlDocument(first, second, charset);
    }
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForSharedReading(target.templatePath, error);
    std::optional<std::string> html;
    if (error == platform::kNoError) {
        html = ReadToEnd(file, kLargestTemplate);
    }
    FilledTemplate filled{{}, TemplateProblem::kUnreadable};
    if (html) {
        const std::string templateFolder = FullFolder(FolderOf(target.templatePath));
        const std::string imageBase = templateFolder == writtenFolder ? std::string() : FolderUrl(templateFolder);
        filled = FillTemplate(*html, drawn.header, drawn.entry, imageBase);
    }
    if (filled.problem != TemplateProblem::kNone) {
        warning = TemplateWarning(filled.problem, target.templateKey, target.templatePath);
    }
    return filled.html;
}

std::string TextOf(const DrawnSignature& drawn, TextCharset charset) {
    return Encode(drawn.entryFirst ? drawn.entry + drawn.header : drawn.header + drawn.entry, charset).bytes;
}

}  // namespace

std::string OutlookFolderOf(const Target& target) {
    if (!target.description.path.empty()) {
        return target.description.path;
    }
    return platform::OutlookSignaturesFolder().value_or(std::string());
}

std::vector<std::string> FilesOf(const Target& target) {
    if (target.description.kind != TargetKind::kOutlook) {
        return {target.description.path};
    }
    const std::string folder = OutlookFolderOf(target);
    if (folder.empty() || target.description.outlookName.empty()) {
        return {};
    }
    const OutlookFiles files = OutlookFilesOf(folder, target.description.outlookName, platform::PathSeparator());
    return {files.html, files.rtf, files.text};
}

TargetForms FormsOf(const Target& target, const DrawnSignature& drawn) {
    TargetForms forms;
    const TargetDescription& description = target.description;
    if (description.kind == TargetKind::kText) {
        forms.files.push_back({description.path, TextOf(drawn, target.charset)});
        return forms;
    }
    if (description.kind == TargetKind::kHtml) {
        std::string html =
            HtmlOf(target, drawn, HtmlCharset::kUtf8, FullFolder(FolderOf(description.path)), forms.warning);
        if (forms.warning.empty()) {
            forms.files.push_back({description.path, std::move(html)});
        }
        return forms;
    }
    const std::string folder = OutlookFolderOf(target);
    if (description.outlookName.empty() || folder.empty()) {
        forms.warning = target.key + std::string(description.outlookName.empty() ? kOutlookNoName : kOutlookNoFolder);
        return forms;
    }
    const OutlookFiles files = OutlookFilesOf(folder, description.outlookName, platform::PathSeparator());
    std::string html = HtmlOf(target, drawn, HtmlCharset::kWindows1252, FullFolder(folder), forms.warning);
    if (!forms.warning.empty()) {
        return forms;
    }
    // Outlook reads a .txt signature without a byte-order mark in the ANSI code page.
    const TextCharset textCharset = target.charset == TextCharset::kUnchanged ? TextCharset::kAnsi : target.charset;
    forms.files = {{files.html, std::move(html)},
                   {files.rtf, RtfDocument(drawn.entryFirst ? drawn.entry : drawn.header,
                                           drawn.entryFirst ? drawn.header : drawn.entry)},
                   {files.text, TextOf(drawn, textCharset)}};
    return forms;
}

TargetForms PrintedForm(const Target& target, const DrawnSignature& drawn, bool asHtml) {
    TargetForms forms;
    if (!asHtml && target.description.kind == TargetKind::kText) {
        forms.files.push_back({"", TextOf(drawn, target.charset)});
        return forms;
    }
    // Printed, the HTML has no folder of its own: the template's images are found where the template is.
    std::string html = HtmlOf(target, drawn, HtmlCharset::kUtf8, std::string(), forms.warning);
    if (forms.warning.empty()) {
        forms.files.push_back({"", std::move(html)});
    }
    return forms;
}

}  // namespace engine
