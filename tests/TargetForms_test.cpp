// The forms of one drawn signature: every form tells the same text, and an Outlook set's plain text keeps every
// letter; natively each file is read back by its real reader (html5lib, unrtf, Python's codecs).
#include "engine/forms/TargetForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/writing/TargetSettings.h"
#include "support/TempDir.h"
#ifndef _WIN32
#include "support/SignatureReaders.h"
#endif

namespace {

using engine::TargetKind;
using engine::TextCharset;
using testing_support::TempDir;

engine::Target TargetOfKind(TargetKind kind, const TempDir& dir, TextCharset charset = TextCharset::kUnchanged) {
    engine::Target target;
    target.number = 3;
    target.key = "Sig3File";
    target.description.kind = kind;
    target.description.path =
        kind == TargetKind::kOutlook ? dir.Path() : dir.Path(kind == TargetKind::kHtml ? "sig.html" : "sig.txt");
    target.description.outlookName = kind == TargetKind::kOutlook ? "Mine" : "";
    target.charset = charset;
    return target;
}

// Writes the files of target's forms into dir; their names, in the order of the forms.
std::vector<std::string> WriteForms(const TempDir& dir, const engine::Target& target,
                                    const engine::DrawnSignature& drawn) {
    const engine::TargetForms forms = engine::FormsOf(target, drawn);
    EXPECT_EQ(forms.warning, "");
    std::vector<std::string> names;
    for (const engine::TargetFile& file : forms.files) {
        names.push_back(file.path.substr(dir.Path().size() + 1));
        dir.Write(names.back(), file.bytes);
    }
    return names;
}

// A settings file in Windows-1252 whose entry alone would pass for UTF-8: "\xC9\x99" is both "É™" and "ə".
const engine::DrawnSignature kWindows1252Draw{
    "Gr\xFC\xDF"
    "e\r\n",
    "CAF\xC9\x99 Inc.\r\n", false};

TEST(DrawnSignatureForms, ReadTheHeaderAndTheEntryInOneDecoding) {
    TempDir dir;
    const std::vector<std::string> text = WriteForms(dir, TargetOfKind(TargetKind::kText, dir), kWindows1252Draw);
    const std::vector<std::string> outlook = WriteForms(dir, TargetOfKind(TargetKind::kOutlook, dir), kWindows1252Draw);
    ASSERT_EQ(text.size(), 1u);
    ASSERT_EQ(outlook.size(), 3u);
    // The text targets write the settings file's bytes as they always have; the .txt, all of whose letters the
    // ANSI code page holds, the same bytes.
    EXPECT_EQ(dir.Read(text[0]), kWindows1252Draw.header + kWindows1252Draw.entry);
    EXPECT_EQ(dir.Read(outlook[2]), dir.Read(text[0]));
#ifndef _WIN32
    const std::vector<std::string> html = WriteForms(dir, TargetOfKind(TargetKind::kHtml, dir), kWindows1252Draw);
    ASSERT_EQ(html.size(), 1u);
    EXPECT_EQ(testing_support::ReadSignature("decode", dir.Path(text[0]), "cp1252"),
              std::vector<std::string>{"Gr\xC3\xBC\xC3\x9F"
                                       "e\r\nCAF\xC3\x89\xE2\x84\xA2 Inc.\r\n"});
    EXPECT_EQ(testing_support::ReadSignature("html", dir.Path(html[0])),
              (std::vector<std::string>{"utf-8",
                                        "Gr\xC3\xBC\xC3\x9F"
                                        "e",
                                        "CAF\xC3\x89\xE2\x84\xA2 Inc."}));
    EXPECT_EQ(testing_support::ReadSignature("html", dir.Path(outlook[0])),
              (std::vector<std::string>{"windows-1252",
                                        "Gr\xC3\xBC\xC3\x9F"
                                        "e",
                                        "CAF\xC3\x89\xE2\x84\xA2 Inc."}));
    EXPECT_EQ(testing_support::ReadSignature("rtf", dir.Path(outlook[1])),
              std::vector<std::string>{"Gr\xC3\xBC\xC3\x9F"
                                       "e\nCAF\xC3\x89\xE2\x84\xA2 Inc.\n"});
#endif
}

// A value with a NUL or another control character names no file on Windows, and would be cut at its NUL: the target
// is refused with its key named, and the others are written.
TEST(TargetValues, WithAControlCharacterAreRefusedWithTheirKeyNamed) {
    TempDir dir;
    testing_support::ScopedWorkingDirectory inDir(dir.Path());
    dir.Write("Orvo.ini", "[Files]\r\nSig3File=" + std::string("\0\0three.txt", 11) +
                              "\r\nSig4File=four.htm\r\nSig5File=fi\x1Fve.txt\r\nSig6File=outlook:" + dir.Path() +
                              "/Mi\tne\r\n");
    const engine::TargetSettings targets = engine::LoadTargetSettings(dir.Path("Orvo.ini"), engine::TSettings());
    std::vector<std::string> warnings;
    for (const engine::Target& target : targets.targets) {
        const engine::TargetForms forms = engine::FormsOf(target, kWindows1252Draw);
        warnings.push_back(forms.warning);
        EXPECT_EQ(forms.files.empty(), !forms.warning.empty()) << target.key;
        EXPECT_EQ(engine::FilesOf(target).empty(), !forms.warning.empty()) << target.key;
    }
    const std::string refused =
        " holds a control character (a NUL byte, a tab, a line end), which no file name may "
        "hold; the target is not written.";
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"Sig3File" + refused, "", "Sig5File" + refused, "Sig6File" + refused}));
}

struct PlainTextCase {
    const char* name;
    std::string entry;    // UTF-8, as the settings file holds it
    TextCharset charset;  // the target's charset key
    bool unicode;         // written as UTF-16 behind its mark, else in the ANSI code page
    std::string shown;    // in UTF-8, as the reader reads the file
};

class OutlookPlainText : public testing::TestWithParam<PlainTextCase> {};

TEST_P(OutlookPlainText, KeepsEveryLetterUnlessAKeyChoosesACharsetThatCannot) {
    TempDir dir;
    const engine::DrawnSignature drawn{"-- \r\n", GetParam().entry, false};
    const std::vector<std::string> files =
        WriteForms(dir, TargetOfKind(TargetKind::kOutlook, dir, GetParam().charset), drawn);
    ASSERT_EQ(files.size(), 3u);
    const std::string bytes = dir.Read(files[2]);
    EXPECT_EQ(bytes.rfind("\xFF\xFE", 0) == 0, GetParam().unicode);
#ifndef _WIN32
    EXPECT_EQ(testing_support::ReadSignature("decode", dir.Path(files[2]), GetParam().unicode ? "utf-16" : "cp1252"),
              std::vector<std::string>{"-- \r\n" + GetParam().shown});
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutlookPlainText,
    testing::Values(PlainTextCase{"WesternLettersStayInTheAnsiCodePage", "J\xC3\xBCrgen \xE2\x82\xAC\r\n",
                                  TextCharset::kUnchanged, false, "J\xC3\xBCrgen \xE2\x82\xAC\r\n"},
                    PlainTextCase{"PolishAndCyrillicLettersGoToUnicode",
                                  "\xC5\x81ukasz \xD0\x96\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2\r\n", TextCharset::kUnchanged,
                                  true, "\xC5\x81ukasz \xD0\x96\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2\r\n"},
                    PlainTextCase{"CjkLettersGoToUnicode", "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\r\n",
                                  TextCharset::kUnchanged, true, "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\r\n"},
                    PlainTextCase{"AnAnsiKeyLosesWhatTheCodePageCannotHold", "\xC5\x81ukasz\r\n", TextCharset::kAnsi,
                                  false, "?ukasz\r\n"},
                    PlainTextCase{"AUtf16KeyWritesUnicodeEvenForWesternLetters", "J\xC3\xBCrgen\r\n",
                                  TextCharset::kUtf16, true, "J\xC3\xBCrgen\r\n"}),
    [](const testing::TestParamInfo<PlainTextCase>& info) { return std::string(info.param.name); });

// Drawn signatures that take the forms' odd ways: links, references, both decodings, line ends of every kind, empty
// texts, a text without a line end, the bytes Windows-1252 leaves undefined, and a header longer than a form's
// buffer.
std::vector<engine::DrawnSignature> OddDraws() {
    std::string longHeader;
    for (int i = 0; i < 6000; ++i) {
        longHeader += "Zeile \xC3\xBC www.a.de x@y.org <&>\r\n";
    }
    return {
        {"See www.example.org, or mail a.b@c.de.\r\nhttp://x.y/z?q=1&r\r\n", "E <b>&'\"\r\n", false},
        kWindows1252Draw,
        {"\xF0\x9F\x98\x80 caf\xC3\xA9 \xD0\x96\r\n", "\xE2\x82\xAC https://e.org/\xC3\xA9\r\n", true},
        {"a\rb\r\r\n\n", "tab\there\x01\x7F\r\n", false},
        {"", "only the entry\r\n", false},
        {"only the header\r\n", "", true},
        {"h\r\n", "no line end", false},
        {"\x81\x8D\x80\x9F\r\n", "x\r\n", false},
        {longHeader, "E1\r\n", false},
    };
}

// The targets of every kind and charset, an HTML one with a template that takes the header twice and the entry as
// plain text.
std::vector<engine::Target> EveryForm(const TempDir& dir) {
    dir.Write("frame.htm",
              "<html><head><title>{{entry}}</title></head><body><p>{{header}}</p><img src=\"a b.png\">"
              "<p>&{{header}}</p><p>{{entry}}</p></body></html>");
    std::vector<engine::Target> targets;
    for (const TextCharset charset : {TextCharset::kUnchanged, TextCharset::kUtf8, TextCharset::kUtf8Bom,
                                      TextCharset::kUtf16, TextCharset::kAnsi}) {
        targets.push_back(TargetOfKind(TargetKind::kText, dir, charset));
    }
    targets.push_back(TargetOfKind(TargetKind::kHtml, dir));
    targets.push_back(TargetOfKind(TargetKind::kOutlook, dir));
    targets.push_back(TargetOfKind(TargetKind::kHtml, dir));
    targets.back().templateKey = "Sig3Template";
    targets.back().templatePath = dir.Path("frame.htm");
    targets.push_back(TargetOfKind(TargetKind::kOutlook, dir));
    targets.back().templateKey = "Sig3Template";
    targets.back().templatePath = dir.Path("frame.htm");
    return targets;
}

// A text given line by line, as the writer reads a header again from the settings file.
engine::DrawnText InLines(const std::string& text) {
    return engine::DrawnText([text](const engine::PieceSink& sink) {
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
            sink(std::string_view(text).substr(start, end - start));
            start = end;
        }
        return true;
    });
}

TEST(StreamedForms, WriteInPiecesTheBytesOfTheWholeTexts) {
    TempDir dir;
    for (const engine::DrawnSignature& drawn : OddDraws()) {
        const engine::DrawnText header = InLines(drawn.header);
        const engine::DrawnText entry = InLines(drawn.entry);
        for (const engine::Target& target : EveryForm(dir)) {
            const engine::TargetForms whole = engine::FormsOf(target, drawn);
            const engine::StreamedForms streamed = engine::StreamedFormsOf(target, {header, entry, drawn.entryFirst});
            ASSERT_EQ(streamed.warning, whole.warning);
            ASSERT_EQ(streamed.files.size(), whole.files.size());
            for (std::size_t i = 0; i < whole.files.size(); ++i) {
                std::string written;
                engine::FormOutput out([&written](std::string_view bytes) { written += bytes; });
                EXPECT_TRUE(streamed.files[i].write(out));
                out.Spill(true);
                EXPECT_EQ(streamed.files[i].path, whole.files[i].path);
                EXPECT_EQ(written, whole.files[i].bytes) << whole.files[i].path << " of " << drawn.header.substr(0, 20);
            }
        }
    }
}

}  // namespace
