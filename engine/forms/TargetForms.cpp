// Rendering one drawn signature for each kind of target, the user's template read afresh for every write so that
// an edit shows at once.
#include "engine/forms/TargetForms.h"

#include <cctype>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "engine/forms/HtmlSignature.h"
#include "engine/forms/HtmlTemplate.h"
#include "engine/forms/Letters.h"
#include "engine/forms/RtfSignature.h"
#include "engine/forms/TargetTemplate.h"
#include "engine/forms/TextCharset.h"
#include "engine/writing/TargetMessages.h"
#include "platform/AsciiCase.h"
#include "platform/File.h"
#include "platform/PathParts.h"
#include "platform/SignaturesFolder.h"
#include "platform/System.h"
#include "platform/Utf8.h"

namespace engine {

namespace {

using FormWrite = std::function<bool(FormOutput& out)>;

const DrawnText& FirstOf(const DrawnTexts& drawn) { return drawn.entryFirst ? drawn.entry : drawn.header; }
const DrawnText& SecondOf(const DrawnTexts& drawn) { return drawn.entryFirst ? drawn.header : drawn.entry; }

TextDecoding DecodingOf(const DrawnTexts& drawn) { return DecodingOf(drawn.header, drawn.entry); }

// Where the reader of a target's HTML finds its template's images.
struct ImagePlace {
    // The full folder of the written HTML, whose reader finds the images by their relative addresses when the
    // template lies there too; empty: a reader that needs them as file: addresses.
    std::string writtenFolder;
    // Outlook's folder for a signature's own files beside its HTML, the images of a template elsewhere copied into
    // it and named by their relative addresses, as Outlook's own signatures name theirs; empty: none.
    std::string filesFolder;
    std::string filesName;  // its name as the HTML's addresses name it
};

// The copy of an image file, read in pieces.
FormWrite CopyOf(const std::string& source) {
    return [source](FormOutput& out) {
        platform::ErrorNumber error = platform::kNoError;
        platform::File file = platform::File::OpenForReading(source, error);
        if (error != platform::kNoError) {
            return false;
        }
        std::string buffer(64 * 1024, '\0');
        while (const std::size_t read = file.Read(buffer.data(), buffer.size())) {
            out.Bytes().append(buffer, 0, read);
            out.Spill();
        }
        return file.ReadError() == platform::kNoError;
    };
}

// The images of a template elsewhere, each existing one copied into place's files folder under its own file
// name (a number in front where two differ by folder only); a missing one keeps its file: address.
class ImageCopies {
public:
    ImageCopies(const ImagePlace& place, std::string templateFolder)
        : place_(place), templateFolder_(std::move(templateFolder)) {}

    std::string AddressOf(std::string_view address) {
        const std::string source = ImageFileOf(templateFolder_, address);
        if (!platform::FileExists(source)) {
            return FolderUrl(templateFolder_) + std::string(address);
        }
        auto [named, added] = names_.try_emplace(source);
        if (added) {
            const std::string name = platform::FileNameOf(source);
            named->second = name;
            for (int number = 2; !taken_.insert(platform::LowerCase(named->second)).second; ++number) {
                named->second = std::to_string(number) + "-" + name;
            }
            const std::string copy = place_.filesFolder + platform::PathSeparator() + named->second;
            // An image that already lies there (a template within the files folder) is not copied over itself.
            if (platform::IdentityOf(copy) != platform::IdentityOf(source)) {
                copies_.push_back({copy, CopyOf(source), place_.filesFolder});
            }
        }
        return UrlEscaped(place_.filesName) + "/" + UrlEscaped(named->second);
    }

    std::vector<StreamedFile>& Copies() { return copies_; }

private:
    const ImagePlace& place_;
    std::string templateFolder_;
    std::map<std::string, std::string> names_;  // by image file
    std::set<std::string> taken_;               // the names given, in one case: Windows' names are case-blind
    std::vector<StreamedFile> copies_;
};

// The writing of target's HTML around drawn: its template filled where it has one, else a document of its own in
// charset. The copies of the template's images that the HTML names are added to images.
// declareUtf8: the template's charsets named utf-8 (printed HTML, which is UTF-8 whatever the template's).
FormWrite HtmlOf(const Target& target, const DrawnTexts& drawn, HtmlCharset charset, const ImagePlace& place,
                 std::string& warning, std::vector<StreamedFile>* images = nullptr, bool declareUtf8 = false) {
    if (target.templatePath.empty()) {
        return [drawn, charset](FormOutput& out) {
            return WriteHtmlDocument(out, FirstOf(drawn), SecondOf(drawn), DecodingOf(drawn), charset);
        };
    }
    const TemplateFile read = ReadTemplate(target);
    auto plan = std::make_shared<TemplatePlan>();
    plan->problem = read.problem;
    if (read.problem == TemplateProblem::kNone) {
        ImageCopies copies(place, read.folder);
        ImageAddressing addressOf;
        if (read.folder != place.writtenFolder && place.filesFolder.empty()) {
            addressOf = [base = FolderUrl(read.folder)](std::string_view address) {
                return base + std::string(address);
            };
        } else if (read.folder != place.writtenFolder) {
            addressOf = [&copies](std::string_view address) { return copies.AddressOf(address); };
        }
        *plan = PlanTemplate(read.html, addressOf, declareUtf8);
        if (images) {
            std::move(copies.Copies().begin(), copies.Copies().end(), std::back_inserter(*images));
        }
    }
    if (plan->problem != TemplateProblem::kNone) {
        warning = TemplateWarning(plan->problem, target.templateKey, target.templatePath);
        return {};
    }
    return [drawn, plan](FormOutput& out) {
        return WriteFilledTemplate(out, *plan, drawn.header, drawn.entry, DecodingOf(drawn));
    };
}

// Whether bytes given in pieces cut anywhere are well-formed UTF-8 together.
class Utf8Check {
public:
    void Add(std::string_view piece) {
        carry_ += piece;
        const std::size_t whole = platform::WholeCharactersLength(carry_);
        utf8_ = utf8_ && platform::IsUtf8(std::string_view(carry_).substr(0, whole));
        carry_.erase(0, whole);
    }
    bool Utf8() const { return utf8_ && carry_.empty(); }

private:
    bool utf8_ = true;
    std::string carry_;  // an unfinished letter at the end of the last piece
};

// html's bytes in UTF-8 as Utf8Of reads them whole: as they are where all of them are UTF-8, else each byte as
// Windows-1252's letter; from two passes, the first deciding which.
FormWrite Utf8Form(FormWrite html) {
    return [html = std::move(html)](FormOutput& out) {
        Utf8Check check;
        FormOutput probe([&check](std::string_view bytes) { check.Add(bytes); });
        if (!html(probe)) {
            return false;
        }
        probe.Spill(true);
        if (check.Utf8()) {
            return html(out);
        }
        std::string& bytes = out.Bytes();
        FormOutput recoded([&out, &bytes](std::string_view piece) {
            for (const char32_t letter : LettersOf(piece, TextDecoding::kWindows1252)) {
                AppendUtf8(bytes, letter);
            }
            out.Spill();
        });
        const bool read = html(recoded);
        recoded.Spill(true);
        return read;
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
        FormWrite html = HtmlOf(target, drawn, HtmlCharset::kUtf8, {}, forms.warning);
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
    const std::string filesName = description.outlookName + "_files";
    const ImagePlace place{FullFolder(folder), folder + platform::PathSeparator() + filesName, filesName};
    std::vector<StreamedFile> images;
    FormWrite html = HtmlOf(target, drawn, HtmlCharset::kWindows1252, place, forms.warning, &images);
    if (!forms.warning.empty()) {
        return forms;
    }
    const FormWrite rtf = [drawn](FormOutput& out) {
        return WriteRtfDocument(out, FirstOf(drawn), SecondOf(drawn), DecodingOf(drawn));
    };
    forms.files = {
        {files.html, std::move(html)}, {files.rtf, rtf}, {files.text, TextOf(drawn, PlainTextCharset(target))}};
    std::move(images.begin(), images.end(), std::back_inserter(forms.files));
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
    // Without a template that HTML is UTF-8 already.
    FormWrite html = HtmlOf(target, drawn, HtmlCharset::kUtf8, {}, forms.warning, nullptr, true);
    if (forms.warning.empty()) {
        forms.files.push_back({"", target.templatePath.empty() ? std::move(html) : Utf8Form(std::move(html))});
    }
    return forms;
}

}  // namespace engine
