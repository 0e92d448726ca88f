// A signature as HTML: the header text and the entry escaped letter by letter, their lines kept, their web and
// mail addresses made links, in a document that declares the charset its bytes are in.
#pragma once

#include <string>
#include <string_view>

#include "engine/forms/DrawnText.h"
#include "engine/forms/Letters.h"

namespace engine {

enum class HtmlCharset {
    kUtf8,
    // Windows-1252, the charset Word declares in the signatures Outlook writes; letters outside it as numeric
    // character references.
    kWindows1252,
    // Plain ASCII with every other letter as a numeric character reference, which reads the same under whatever
    // ASCII-based charset the surrounding document declares.
    kAscii,
};

// The name a document in charset declares, as a Content-Type meta element names it.
std::string_view HtmlCharsetName(HtmlCharset charset);

enum class HtmlTextForm {
    kMarkup,  // each line end a <br>, web addresses (http://, https://, www.) and mail addresses links to them
    // For the elements whose content is text and never markup (<title>, <textarea>): the line ends kept as line
    // feeds, no links.
    kPlainText,
    // For the elements whose content is shown as it stands (<xmp>, <plaintext>): no reference read, so none
    // written; line ends as line feeds, a letter the charset has no byte for as ?.
    kAsItStands,
};

// text (8-bit, as the settings file holds it) as HTML in form: every letter that markup gives a meaning to escaped,
// control letters left out.
std::string HtmlText(std::string_view text, HtmlCharset charset, HtmlTextForm form = HtmlTextForm::kMarkup);

// HtmlText of a text given in pieces, each ending where a line ends: each piece's HTML appended to out in turn, as
// HtmlText gives the whole text's, the text read in decoding.
class HtmlTextWriter {
public:
    HtmlTextWriter(HtmlCharset charset, HtmlTextForm form, TextDecoding decoding);
    void Append(std::string& out, std::string_view piece);

private:
    HtmlCharset charset_;
    HtmlTextForm form_;
    TextDecoding decoding_;
    bool first_ = true;
    std::u32string letters_;  // the piece's, kept for the next
};

// A complete HTML document of header and entry, each in a block that keeps its blanks: only elements and inline
// styles that mail clients keep, no script and no style sheet, and the charset declared in its head.
std::string HtmlDocument(std::string_view header, std::string_view entry, HtmlCharset charset);

// HtmlDocument of first and second, both read in decoding, written through out; false where reading one failed.
bool WriteHtmlDocument(FormOutput& out, const DrawnText& first, const DrawnText& second, TextDecoding decoding,
                       HtmlCharset charset);

}  // namespace engine
