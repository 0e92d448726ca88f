// Rendering one drawn signature for each kind of target, the user's template read afresh for every write so that
// an edit shows at once.
#include "engine/TargetForms.h"

#include <memory>

#include "engine/HtmlSignature.h"
#include "engine/HtmlTemplate.h"
#include "engine/Letters.h"
#include "engine/RtfSignature.h"
#include "engine/TargetMessages.h"
#include "engine/TargetTemplate.h"
#include "engine/TextCharset.h"
#include "platform/SignaturesFolder.h"
#include "platform/System.h"

namespace engine {

std::string FolderOf(const std::string& path) {
    const std::string::size_type cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

namespace {

using FormWrite = std::function<bool(FormOutput& out)>;

const DrawnText& FirstOf(const DrawnTexts& drawn) { return drawn.entryFirst ? drawn.entry : drawn.header; }
const DrawnText& SecondOf(const DrawnTexts& drawn) { return drawn.entryFirst ? drawn.header : drawn.entry; }

TextDecoding DecodingOf(const DrawnTexts& drawn) { return DecodingOf(drawn.header, drawn.entry); }

// The writing of target's HTML around drawn: its template filled where it has one, else a document of its own in
// charset. writtenFolder: the full folder of the written HTML, whose reader finds the template's images by their
// relative addresses when the template lies there too; empty: a reader that needs them as file: addresses.
FormWrite HtmlOf(const Target& target, const DrawnTexts& drawn, HtmlCharset charset, const std::string& writtenFolder,
                 std::string& warning) {
    if (target.templatePath.empty()) {
        return [drawn, charset](FormOutput& out) {
            return WriteHtmlDocument(out, FirstOf(drawn), SecondOf(drawn), DecodingOf(drawn), charset);
        };
    }
    const TemplateFile read = ReadTemplate(target);
    auto plan = std::make_shared<TemplatePlan>();
    plan->problem = read.problem;
    if (read.problem == TemplateProblem::kNone) {
        const std::string imageBase = read.folder == writtenFolder ? std::string() : FolderUrl(read.folder);
        *plan = PlanTemplate(read.html, imageBase);
    }
    if (plan->problem != TemplateProblem::kNone) {
        warning = TemplateWarning(plan->problem, target.templateKey, target.templatePath);
        return {};
    }
    return [drawn, plan](FormOutput& out) {
        return WriteFilledTemplate(out, *plan, drawn.header, drawn.entry, DecodingOf(drawn));
    };
}

// The drawn texts in charset, as Encode gives them read as one text.
bool WriteText(FormOutput& out, const DrawnTexts& drawn, TextCharset charset) {
    const auto both = [&drawn](const PieceSink& sink) {
        return FirstOf(drawn).Replay(sink) && SecondOf(drawn).Replay(sink);
    };
    if (charset == TextCharset::kUnchanged) {
        return both([&out](std::string_view piece) {
            out.Bytes() += piece;
            out.Spill();
        });
    }
    const TextDecoding decoding = DecodingOf(drawn);
    if (charset == TextCharset::kAnsiElseUtf16) {
        const auto inAnsi = [decoding](const DrawnText& text) {
            return decoding == TextDecoding::kUtf8 ? text.Facts().ansiAsUtf8 : text.Facts().ansiAsWindows1252;
        };
        charset = inAnsi(drawn.header) && inAnsi(drawn.entry) ? TextCharset::kAnsi : TextCharset::kUtf16;
    }
    out.Bytes() += ByteOrderMarkOf(charset);
    AnsiLetters ansi;
    std::u32string letters;
    return both([&](std::string_view piece) {
        // ASCII is the same bytes in every charset but UTF-16.
        if (charset != TextCharset::kUtf16 && IsAscii(piece)) {
            out.Bytes() += piece;
            out.Spill();
            return;
        }
        letters.clear();
        AppendLetters(letters, piece, decoding);
        AppendEncoded(out.Bytes(), letters, charset, ansi);
        out.Spill();
    });
}

FormWrite TextOf(const DrawnTexts& drawn, TextCharset charset) {
    return [drawn, charset](FormOutput& out) { return WriteText(out, drawn, charset); };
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

StreamedForms StreamedFormsOf(const Target& target, const DrawnTexts& drawn) {
    StreamedForms forms;
    const TargetDescription& description = target.description;
    if (target.controlCharacter) {
        forms.warning = target.key + std::string(kTargetControlCharacter);
        return forms;
    }
    if (description.kind == TargetKind::kText) {
        forms.files.push_back({description.path, TextOf(drawn, target.charset)});
        return forms;
    }
    if (description.kind == TargetKind::kHtml) {
        // Thunderbird puts an HTML signature file into the compose window, where a relative image address
        // resolves against nothing: the image reaches the message only by its file: address.
        FormWrite html = HtmlOf(target, drawn, HtmlCharset::kUtf8, std::string(), forms.warning);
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
    FormWrite html = HtmlOf(target, drawn, HtmlCharset::kWindows1252, FullFolder(folder), forms.warning);
    if (!forms.warning.empty()) {
        return forms;
    }
    const FormWrite rtf = [drawn](FormOutput& out) {
        return WriteRtfDocument(out, FirstOf(drawn), SecondOf(drawn), DecodingOf(drawn));
    };
    forms.files = {
        {files.html, std::move(html)}, {files.rtf, rtf}, {files.text, TextOf(drawn, PlainTextCharset(target))}};
    return forms;
}

TargetForms FormsOf(const Target& target, const DrawnSignature& drawn) {
    const DrawnText header(drawn.header);
    const DrawnText entry(drawn.entry);
    StreamedForms streamed = StreamedFormsOf(target, {header, entry, drawn.entryFirst});
    TargetForms forms{{}, std::move(streamed.warning)};
    for (const StreamedFile& file : streamed.files) {
        FormOutput out;
        file.write(out);
        forms.files.push_back({file.path, std::move(out.Bytes())});
    }
    return forms;
}

StreamedForms PrintedForm(const Target& target, const DrawnTexts& drawn, bool asHtml) {
    StreamedForms forms;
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
    FormWrite html = HtmlOf(target, drawn, HtmlCharset::kUtf8, std::string(), forms.warning);
    if (forms.warning.empty()) {
        forms.files.push_back({"", [html](FormOutput& out) {
                                   FormOutput whole;
                                   const bool read = html(whole);
                                   out.Bytes() += InUtf8(whole.Bytes());
                                   return read;
                               }});
    }
    return forms;
}

}  // namespace engine
