// The forms of one drawn signature: every form tells the same text, and an Outlook set's plain text keeps every
// letter; natively each file is read back by its real reader (html5lib, unrtf, Python's codecs).
#include "engine/TargetForms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TargetSettings.h"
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

}  // namespace
