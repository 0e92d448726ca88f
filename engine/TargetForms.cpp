// Rendering one drawn signature for each kind of target, the user's template read afresh for every write so that
// an edit shows at once.
#include "engine/TargetForms.h"

#include "engine/HtmlSignature.h"
#include "engine/HtmlTemplate.h"
#include "engine/Letters.h"
#include "engine/RtfSignature.h"
#include "engine/TargetMessages.h"
#include "engine/TargetTemplate.h"
#include "platform/SignaturesFolder.h"
#include "platform/System.h"

namespace engine {

std::string FolderOf(const std::string& path) {
    const std::string::size_type cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

namespace {

// The HTML of target around drawn: its template filled where it has one, else a document of its own in charset.
// writtenFolder: the full folder of the written HTML, whose reader finds the template's images by their relative
// addresses when the template lies there too; empty: a reader that needs them as file: addresses.
std::string HtmlOf(const Target& target, const DrawnSignature& drawn, HtmlCharset charset,
                   const std::string& writtenFolder, std::string& warning) {
    const std::string& first = drawn.entryFirst ? drawn.entry : drawn.header;
    const std::string& second = drawn.entryFirst ? drawn.header : drawn.entry;
    if (target.templatePath.empty()) {
        return HtmlDocument(first, second, charset);
    }
    const TemplateFile read = ReadTemplate(target);
    FilledTemplate filled{{}, read.problem};
    if (read.problem == TemplateProblem::kNone) {
        const std::string imageBase = read.folder == writtenFolder ? std::string() : FolderUrl(read.folder);
        filled = FillTemplate(read.html, drawn.header, drawn.entry, imageBase);
    }
    if (filled.problem != TemplateProblem::kNone) {
        warning = TemplateWarning(filled.problem, target.templateKey, target.templatePath);
    }
    return filled.html;
}

std::string TextOf(const DrawnSignature& drawn, TextCharset charset) {
    return Encode(drawn.entryFirst ? drawn.entry + drawn.header : drawn.header + drawn.entry, charset).bytes;
}

// drawn with header and entry in UTF-8, read in the one decoding of the two together, for the forms that take
// each piece apart.
DrawnSignature InOneDecoding(const DrawnSignature& drawn) {
    const TextDecoding decoding = DecodingOf({drawn.header, drawn.entry});
    return {Utf8Of(drawn.header, decoding), Utf8Of(drawn.entry, decoding), drawn.entryFirst};
}

}  // namespace

std::string OutlookFolderOf(const Target& target) {
    if (!target.description.path.empty()) {
        return target.description.path;
    }
    return platform::OutlookSignaturesFolder().value_or(std::string());
}

TextCharset PlainTextCharset(const Target& target) {
    const bool outlookDefault =
        target.description.kind == TargetKind::kOutlook && target.charset == TextCharset::kUnchanged;
    return outlookDefault ? TextCharset::kAnsiElseUtf16 : target.charset;
}

std::vector<std::string> FilesOf(const Target& target) {
    if (target.controlCharacter) {
        return {};
    }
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
    if (target.controlCharacter) {
        forms.warning = target.key + std::string(kTargetControlCharacter);
        return forms;
    }
    if (description.kind == TargetKind::kText) {
        forms.files.push_back({description.path, TextOf(drawn, target.charset)});
        return forms;
    }
    const DrawnSignature pieces = InOneDecoding(drawn);
    if (description.kind == TargetKind::kHtml) {
        // Thunderbird puts an HTML signature file into the compose window, where a relative image address
        // resolves against nothing: the image reaches the message only by its file: address.
        std::string html = HtmlOf(target, pieces, HtmlCharset::kUtf8, std::string(), forms.warning);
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
    std::string html = HtmlOf(target, pieces, HtmlCharset::kWindows1252, FullFolder(folder), forms.warning);
    if (!forms.warning.empty()) {
        return forms;
    }
    forms.files = {{files.html, std::move(html)},
                   {files.rtf, RtfDocument(pieces.entryFirst ? pieces.entry : pieces.header,
                                           pieces.entryFirst ? pieces.header : pieces.entry)},
                   {files.text, TextOf(drawn, PlainTextCharset(target))}};
    return forms;
}

TargetForms PrintedForm(const Target& target, const DrawnSignature& drawn, bool asHtml) {
    TargetForms forms;
    if (target.controlCharacter) {
        forms.warning = target.key + std::string(kTargetControlCharacter);
        return forms;
    }
    if (!asHtml && target.description.kind == TargetKind::kText) {
        forms.files.push_back({"", TextOf(drawn, target.charset)});
        return forms;
    }
    // Printed, the HTML has no folder of its own: the template's images are named by their file: addresses, which
    // Evolution makes parts of the message.
    // Printed HTML is UTF-8 whatever the template's charset: a signature command's reader takes it as such.
    const std::string html = HtmlOf(target, InOneDecoding(drawn), HtmlCharset::kUtf8, std::string(), forms.warning);
    if (forms.warning.empty()) {
        forms.files.push_back({"", InUtf8(html)});
    }
    return forms;
}

}  // namespace engine
