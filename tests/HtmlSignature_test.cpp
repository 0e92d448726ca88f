// HTML signatures, generated and filled into the user's template, read back by Debian's html5lib: the texts come
// back letter for letter, the addresses as links, in the charset the file declares.
#include "engine/forms/HtmlSignature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/forms/HtmlTemplate.h"
#include "support/SignatureReaders.h"
#include "support/TempDir.h"

namespace {

using testing_support::ReadSignature;
using testing_support::TempDir;

struct SignatureCase {
    const char* name;
    std::string header;  // as the settings file holds them
    std::string entry;
    std::string shownHeader;  // in UTF-8, as a reader shows them
    std::string shownEntry;
};

const SignatureCase kSignatures[] = {
    {"Utf8Letters", "J\xC3\xBCrgen M\xC3\xBCller & S\xC3\xB6hne\r\n-- \r\n",
     "Preis: 5 \xE2\x82\xAC \"billig\" 'sehr' <gut> \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xED\x95\x9C\xEA\xB5\xAD "
     "\xF0\x9F\x98\x80\r\nzweite  Zeile\r\n",
     "J\xC3\xBCrgen M\xC3\xBCller & S\xC3\xB6hne\n-- ",
     "Preis: 5 \xE2\x82\xAC \"billig\" 'sehr' <gut> \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xED\x95\x9C\xEA\xB5\xAD "
     "\xF0\x9F\x98\x80\nzweite  Zeile"},
    {"EightBitLetters", "J\xFCrgen \x80 & <x>\r\n", "caf\xE9 \x93quoted\x94\r\n\r\nafter a blank line\n",
     "J\xC3\xBCrgen \xE2\x82\xAC & <x>", "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D\n\nafter a blank line"},
    {"TextThatLooksLikeMarkup", "&lt; &amp;copy &#65; <!-- x -->\r\n", "<b>bold</b> <br> a\tb\r\n",
     "&lt; &amp;copy &#65; <!-- x -->", "<b>bold</b> <br> a\tb"},
    {"Addresses", "", "Mail jm@example.org, web https://example.org/a?b=1&c=2 or www.example.com.\r\n", "",
     "Mail jm@example.org, web https://example.org/a?b=1&c=2 or www.example.com."},
};

struct CharsetCase {
    engine::HtmlCharset charset;
    const char* declared;  // as html5lib names the charset it found
};

class HtmlDocuments : public testing::TestWithParam<std::tuple<SignatureCase, CharsetCase>> {};

TEST_P(HtmlDocuments, GiveBackHeaderAndEntryInTheDeclaredCharset) {
    const auto& [signature, charset] = GetParam();
    TempDir dir;
    dir.Write("sig.htm", engine::HtmlDocument(signature.header, signature.entry, charset.charset));
    std::vector<std::string> expected = {charset.declared};
    for (const std::string& block : {signature.shownHeader, signature.shownEntry}) {
        if (!block.empty()) {
            expected.push_back(block);
        }
    }
    EXPECT_EQ(ReadSignature("html", dir.Path("sig.htm")), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlDocuments,
    testing::Combine(testing::ValuesIn(kSignatures),
                     testing::Values(CharsetCase{engine::HtmlCharset::kUtf8, "utf-8"},
                                     CharsetCase{engine::HtmlCharset::kWindows1252, "windows-1252"})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param).charset == engine::HtmlCharset::kUtf8 ? "Utf8" : "Windows1252");
    });

TEST(HtmlDocument, MakesWebAndMailAddressesLinksWithoutTheSentencesPunctuation) {
    TempDir dir;
    dir.Write("sig.htm", engine::HtmlDocument("Write to <jm@example.org>.\r\n",
                                              "(see https://example.org/a?b=1&c=2), WWW.Example.com. "
                                              "http://x.example/\xC3\xBC not@dot a@b.c-\r\n",
                                              engine::HtmlCharset::kUtf8));
    EXPECT_EQ(
        ReadSignature("links", dir.Path("sig.htm")),
        (std::vector<std::string>{"mailto:jm@example.org\x1fjm@example.org",
                                  "https://example.org/a?b=1&c=2\x1fhttps://example.org/a?b=1&c=2",
                                  "http://WWW.Example.com\x1fWWW.Example.com", "http://x.example/\x1fhttp://x.example/",
                                  "mailto:a@b.c\x1f"
                                  "a@b.c"}));
}

TEST(HtmlDocument, HoldsNothingThatMailClientsStrip) {
    const std::string html =
        engine::HtmlDocument("<script>alert(1)</script>\r\n", "<style>p{}</style>\r\n", engine::HtmlCharset::kUtf8);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<style"), std::string::npos);
    EXPECT_EQ(html.find("class="), std::string::npos);
}

// A signature as Outlook's editor saves it: Word's windows-1252 meta, its own text in that code page, the markers
// split into runs, a conditional comment and an image in the signature's _files folder.
const std::string kWordTemplate =
    "<html xmlns:v=\"urn:schemas-microsoft-com:vml\">\r\n<head>\r\n"
    "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">\r\n"
    "<style>\r\n<!--\r\np.MsoNormal {margin:0cm;} {{entry}}\r\n-->\r\n</style>\r\n</head>\r\n"
    "<body lang=DE>\r\n<div class=WordSection1>\r\n"
    "<p class=MsoNormal><span style='font-family:\"Calibri\",sans-serif'>Gr\xFC\xDF"
    "e,</span></p>\r\n"
    "<p class=MsoNormal><span lang=EN-US>{{</span><span\r\nlang=EN-US>en</span><b><span>try}}</span></b></p>\r\n"
    "<p class=MsoNormal><span title=\"{{header}}\">-</span><span>{</span>{<i>header</i>}}</p>\r\n"
    "<p class=MsoNormal><![if !vml]><img width=96 height=32 src=\"Orvo_files/image001.png\" alt=Logo><![endif]>"
    "<img src=\"cid:logo\"><img src=\"https://example.org/x.png\"></p>\r\n"
    "</div>\r\n</body>\r\n</html>\r\n";

TEST(HtmlTemplate, FillsMarkersThatWordSplitIntoRunsInTheTemplatesCharset) {
    const engine::FilledTemplate filled =
        engine::FillTemplate(kWordTemplate, "Team \xE2\x82\xAC & <Co>\r\n-- \r\n",
                             "J\xC3\xBCrgen \xE6\x97\xA5\xE6\x9C\xAC \"q\" jm@example.org\r\nline 2\r\n", "");
    ASSERT_EQ(filled.problem, engine::TemplateProblem::kNone);
    TempDir dir;
    dir.Write("Orvo.htm", filled.html);
    EXPECT_EQ(ReadSignature("html", dir.Path("Orvo.htm"))[0], "windows-1252");
    EXPECT_EQ(ReadSignature("text", dir.Path("Orvo.htm")),
              std::vector<std::string>{"Gr\xC3\xBC\xC3\x9F"
                                       "e,J\xC3\xBCrgen \xE6\x97\xA5\xE6\x9C\xAC \"q\" "
                                       "jm@example.org\nline 2-Team \xE2\x82\xAC & <Co>\n-- "});
    EXPECT_EQ(ReadSignature("links", dir.Path("Orvo.htm")),
              std::vector<std::string>{"mailto:jm@example.org\x1fjm@example.org"});
    EXPECT_EQ(ReadSignature("images", dir.Path("Orvo.htm")),
              (std::vector<std::string>{"Orvo_files/image001.png", "cid:logo", "https://example.org/x.png"}));
}

TEST(HtmlTemplate, PointsRelativeImagesAtTheTemplatesFolderFromElsewhere) {
    const engine::FilledTemplate filled =
        engine::FillTemplate(kWordTemplate, "", "x", engine::FolderUrl("C:\\Users\\J\xC3\xBCrgen\\My Sigs"));
    TempDir dir;
    dir.Write("Orvo.htm", filled.html);
    EXPECT_EQ(ReadSignature("images", dir.Path("Orvo.htm")),
              (std::vector<std::string>{"file:///C:/Users/J%C3%BCrgen/My%20Sigs/Orvo_files/image001.png", "cid:logo",
                                        "https://example.org/x.png"}));
}

// A template read as HTML reads it: what a reader finds after filling it, in one of read_signature.py's modes.
struct TokenizingCase {
    const char* name;
    std::string html;
    const char* mode;  // "text", "images" or "elements"
    const char* tag;   // for "elements"
    std::vector<std::string> read;
};

const TokenizingCase kTokenizing[] = {
    // <!--> and <!---> are whole comments, and --!> ends one, as they do in a browser.
    {"EmptyComment", "<p><!-->{{entry}}<!-- x --></p>", "text", "", {"E1 & <b>\nline 2"}},
    {"EmptyCommentWithADash", "<p><!--->{{entry}}--></p>", "text", "", {"E1 & <b>\nline 2-->"}},
    {"CommentEndedByABang", "<p><!-- a --!>{{entry}}</p>", "text", "", {"E1 & <b>\nline 2"}},
    {"CommentOfManyDashes", "<p><!-- a --->{{en<!---->try}}</p>", "text", "", {"E1 & <b>\nline 2"}},
    // The contents of <title> and <textarea> are text without markup: no <br>, no link.
    {"TitleTakesPlainText", "<title>{{header}}</title><p>{{entry}}</p>", "elements", "title", {"-- \nAnn a@b.org"}},
    {"TextareaTakesPlainText", "<textarea>{{entry}}</textarea>", "elements", "textarea", {"E1 & <b>\nline 2"}},
    // Scripts and style sheets hold no text: a marker there stays as written.
    {"ScriptHoldsNoText",
     "<script>var s = \"{{entry}}\";</script><p>{{entry}}</p>",
     "elements",
     "script",
     {"var s = \"{{entry}}\";"}},
    {"StyleHoldsNoText",
     "<style>p {} /* {{entry}} */</style><p>{{header}}</p>",
     "elements",
     "style",
     {"p {} /* {{entry}} */"}},
    // Only an src attribute is a source, with or without blanks around its =, quoted or not; the first counts.
    {"SourcesByTheAttributesRules",
     "<p>{{entry}}</p><img alt=\"see src=a.png\" src = \"x.png\" src=\"no.png\"><img\nsrc=y.png><img src=' z.png '>"
     "<p title='src=b.png'></p>",
     "images",
     "",
     {"file:///base/x.png", "file:///base/y.png", " file:///base/z.png "}},
    {"GreaterThanInAQuotedValue", "<p title=\"a > b\">{{entry}}</p>", "text", "", {"E1 & <b>\nline 2"}},
    {"LessThanThatOpensNoTag", "<p>1 < 2 {{entry}}</p>", "text", "", {"1 < 2 E1 & <b>\nline 2"}},
    {"LessThanJustBeforeAMarker", "<p>1 <{{entry}}</p><img src=a.png>", "text", "", {"1 <E1 & <b>\nline 2"}},
    // An unfinished reference just before a marker would take in the text's first letters ("&#x" and "E1").
    {"UnfinishedReferenceBeforeAMarker", "<p>&#x{{entry}}</p>", "text", "", {"&#xE1 & <b>\nline 2"}},
    // In a <!-- of a script, a <script opens a part that its own </script ends, not the script.
    {"DoubleEscapedScript",
     "<script><!--<script></script>{{entry}}--></script><p>{{header}}</p>",
     "elements",
     "script",
     {"<!--<script></script>{{entry}}-->"}},
    // Every address of an image is rebased: VML's in Word's conditional comment, a table's or a cell's background,
    // each candidate of a srcset.
    {"EveryImageAddressRebased",
     "<body><!--[if gte vml 1]><v:shape><v:imagedata src=\"Orvo_files/image001.png\" "
     "o:title=\"\"/></v:shape><![endif]-->"
     "<![if !vml]><img src=\"Orvo_files/image002.png\"><![endif]><table background=\"bg.png\"><tr>"
     "<td background='cell.png'>{{entry}}</td></tr></table><img srcset=\"a.png 1x, b.png 2x\" src=c.png>",
     "addresses",
     "",
     {"file:///base/Orvo_files/image001.png", "file:///base/Orvo_files/image002.png", "file:///base/bg.png",
      "file:///base/cell.png", "file:///base/c.png", "file:///base/a.png", "file:///base/b.png"}},
    // <xmp> and <plaintext> show their content as it stands: the text in it as it is, no reference, no <br>.
    {"XmpShowsItsContentAsItStands", "<xmp>{{entry}}</xmp>", "elements", "xmp", {"E1 & <b>\nline 2"}},
    {"PlaintextShowsTheRestAsItStands",
     "<p>{{header}}</p><plaintext>{{entry}}",
     "elements",
     "plaintext",
     {"E1 & <b>\nline 2"}},
};

class TemplateTokenizing : public testing::TestWithParam<TokenizingCase> {};

TEST_P(TemplateTokenizing, FillsTheTemplateAsHtmlReadsIt) {
    const engine::FilledTemplate filled =
        engine::FillTemplate(GetParam().html, "-- \r\nAnn a@b.org\r\n", "E1 & <b>\r\nline 2\r\n", "file:///base/");
    ASSERT_EQ(filled.problem, engine::TemplateProblem::kNone);
    TempDir dir;
    dir.Write("sig.htm", filled.html);
    EXPECT_EQ(ReadSignature(GetParam().mode, dir.Path("sig.htm"), GetParam().tag), GetParam().read) << filled.html;
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplateTokenizing, testing::ValuesIn(kTokenizing),
                         [](const testing::TestParamInfo<TokenizingCase>& info) {
                             return std::string(info.param.name);
                         });

// The control letters U+0080 to U+009F have no shown form: left out, never read as the Windows-1252 letters of
// their numbers (U+0080 as the euro sign, U+009F as Y with diaeresis).
TEST(HtmlText, LeavesOutTheControlLettersBeyondAscii) {
    const std::string entry =
        "a\xC2\x80"
        "b\xC2\x85"
        "c\xC2\x9F"
        "d\xC2\xA0"
        "e\r\n";
    TempDir dir;
    for (const auto charset : {engine::HtmlCharset::kUtf8, engine::HtmlCharset::kWindows1252}) {
        dir.Write("sig.htm", engine::HtmlDocument("", entry, charset));
        EXPECT_EQ(ReadSignature("text", dir.Path("sig.htm")), std::vector<std::string>{"abcd\xC2\xA0"
                                                                                       "e"});
    }
    dir.Write("sig.htm", engine::FillTemplate("<p>{{entry}}</p>", "", entry, "").html);
    EXPECT_EQ(ReadSignature("text", dir.Path("sig.htm")), std::vector<std::string>{"abcd\xC2\xA0"
                                                                                   "e"});
}

struct ProblemCase {
    const char* name;
    std::string html;
    engine::TemplateProblem problem;
};

class TemplateProblems : public testing::TestWithParam<ProblemCase> {};

TEST_P(TemplateProblems, AreFoundBeforeAnythingIsWritten) {
    const engine::FilledTemplate filled = engine::FillTemplate(GetParam().html, "h", "e", "");
    EXPECT_EQ(filled.problem, GetParam().problem);
    EXPECT_EQ(filled.html.empty(), GetParam().problem != engine::TemplateProblem::kNone);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateProblems,
    testing::Values(
        ProblemCase{"NoMarker", "<p>Regards</p>", engine::TemplateProblem::kNoMarker},
        ProblemCase{"MarkerOnlyInAComment", "<!-- {{entry}} --><p>x</p>", engine::TemplateProblem::kNoMarker},
        ProblemCase{"MarkerOnlyInAnAttribute", "<p title='{{entry}}'>x</p>", engine::TemplateProblem::kNoMarker},
        ProblemCase{"MisspeltMarker", "<p>{{ entry }}</p>", engine::TemplateProblem::kNoMarker},
        ProblemCase{"Utf16WithItsMark", std::string("\xFF\xFE<\0p\0>\0", 8), engine::TemplateProblem::kNotText},
        ProblemCase{"Utf16Declared", "<meta charset=\"UTF-16\"><p>{{entry}}</p>", engine::TemplateProblem::kNotText},
        ProblemCase{"BinaryFile", std::string("\x89PNG\r\n\x1A\n\0\0{{entry}}", 19), engine::TemplateProblem::kNotText},
        ProblemCase{"HeaderMarkerAlone", "<p>{{header}}</p>", engine::TemplateProblem::kNone},
        ProblemCase{"Utf8WithItsMark", "\xEF\xBB\xBF<p>{{entry}}</p>", engine::TemplateProblem::kNone}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

TEST(HtmlTemplate, WarningNamesTheSettingAndTheFile) {
    for (const auto problem : {engine::TemplateProblem::kUnreadable, engine::TemplateProblem::kNotText,
                               engine::TemplateProblem::kNoMarker}) {
        const std::string warning = engine::TemplateWarning(problem, "Sig3Template", "C:\\Sigs\\work.htm");
        EXPECT_EQ(warning.rfind("Sig3Template=C:\\Sigs\\work.htm ", 0), 0u) << warning;
    }
}

TEST(FolderUrl, SpellsEachKindOfFolderAsAFileUrl) {
    EXPECT_EQ(engine::FolderUrl("C:\\a b\\c"), "file:///C:/a%20b/c/");
    EXPECT_EQ(engine::FolderUrl("C:\\"), "file:///C:/");
    EXPECT_EQ(engine::FolderUrl("\\\\server\\share\\sigs"), "file://server/share/sigs/");
    EXPECT_EQ(engine::FolderUrl("/home/j/sigs/"), "file:///home/j/sigs/");
    EXPECT_EQ(engine::FolderUrl("/tmp/a&b#c"), "file:///tmp/a%26b%23c/");
}

}  // namespace
