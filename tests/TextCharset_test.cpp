// Text targets in the charset their client reads: the bytes of each charset, the letters it cannot hold, and
// natively the files read back by Python's own codecs.
#include "engine/forms/TextCharset.h"

#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include "support/SignatureReaders.h"
#include "support/TempDir.h"
#endif

namespace {

using engine::TextCharset;

TEST(TextCharsetNames, AreTheKeysValuesInAnyCase) {
    EXPECT_EQ(engine::TextCharsetNamed(""), TextCharset::kUnchanged);
    EXPECT_EQ(engine::TextCharsetNamed("utf-8"), TextCharset::kUtf8);
    EXPECT_EQ(engine::TextCharsetNamed("UTF-8-BOM"), TextCharset::kUtf8Bom);
    EXPECT_EQ(engine::TextCharsetNamed("Utf-16"), TextCharset::kUtf16);
    EXPECT_EQ(engine::TextCharsetNamed("ANSI"), TextCharset::kAnsi);
    EXPECT_EQ(engine::TextCharsetNamed("utf8"), std::nullopt);
    EXPECT_EQ(engine::TextCharsetNamed("latin-1"), std::nullopt);
}

struct EncodeCase {
    const char* name;
    std::string text;  // as the settings file holds it
    TextCharset charset;
    std::string bytes;
    std::u32string lost;
    const char* codec;  // Python's name of the charset
};

// "Grüß € 日" with its line end, as UTF-8 and as the older files' Windows-1252 (without the CJK letter).
const std::string kUtf8Text = "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xE6\x97\xA5\r\n";
const std::string kAnsiText = "Gr\xFC\xDF \x80\r\n";

class Encodings : public testing::TestWithParam<EncodeCase> {};

TEST_P(Encodings, WriteTheLettersInTheCharsetAndNameThoseItCannotHold) {
    const engine::EncodedText encoded = engine::Encode(GetParam().text, GetParam().charset);
    EXPECT_EQ(encoded.bytes, GetParam().bytes);
    EXPECT_EQ(encoded.lost, GetParam().lost);
}

#ifndef _WIN32
TEST_P(Encodings, AreReadBackByPythonsCodecs) {
    if (GetParam().codec[0] == '\0') {
        GTEST_SKIP() << "the settings file's own bytes";
    }
    testing_support::TempDir dir;
    dir.Write("sig.txt", engine::Encode(GetParam().text, GetParam().charset).bytes);
    std::string shown = GetParam().lost.empty() ? kUtf8Text : "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC ?\r\n";
    if (GetParam().text == kAnsiText) {
        shown = "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC\r\n";
    }
    EXPECT_EQ(testing_support::ReadSignature("decode", dir.Path("sig.txt"), GetParam().codec),
              std::vector<std::string>{shown});
}
#endif

INSTANTIATE_TEST_SUITE_P(
    Cases, Encodings,
    testing::Values(
        EncodeCase{"UnchangedKeepsTheBytes", kAnsiText, TextCharset::kUnchanged, kAnsiText, U"", ""},
        EncodeCase{"Utf8FromUtf8", kUtf8Text, TextCharset::kUtf8, kUtf8Text, U"", "utf-8"},
        EncodeCase{"Utf8FromAnsi", kAnsiText, TextCharset::kUtf8, "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC\r\n", U"", "utf-8"},
        EncodeCase{"Utf8WithItsMark", kUtf8Text, TextCharset::kUtf8Bom, "\xEF\xBB\xBF" + kUtf8Text, U"", "utf-8-sig"},
        EncodeCase{"Utf16WithItsMark", kUtf8Text, TextCharset::kUtf16,
                   std::string("\xFF\xFEG\0r\0\xFC\0\xDF\0 \0\xAC\x20 \0\xE5\x65\r\0\n\0", 22), U"", "utf-16"},
        EncodeCase{"Utf16BeyondTheBasicPlane", "\xF0\x9F\x98\x80", TextCharset::kUtf16,
                   std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), U"", ""},
        EncodeCase{"AnsiFromUtf8LosesTheCjkLetter", kUtf8Text, TextCharset::kAnsi, "Gr\xFC\xDF \x80 ?\r\n", U"\u65E5",
                   "cp1252"},
        EncodeCase{"AnsiNamesEachLostLetterOnce", "\xE6\x97\xA5\xE6\x97\xA5\xCE\xA9", TextCharset::kAnsi, "???",
                   U"\u65E5\u03A9", ""},
        EncodeCase{"AnsiFromAnsi", kAnsiText, TextCharset::kAnsi, kAnsiText, U"", "cp1252"},
        // The five bytes Windows-1252 leaves undefined are the control letters of their own value, as Windows
        // converts them, on every build alike (Python's strict cp1252 has none of them).
        EncodeCase{"AnsiKeepsTheFiveUndefinedBytes", "\x81\x8D\x8F\x90\x9D\r\n", TextCharset::kAnsi,
                   "\x81\x8D\x8F\x90\x9D\r\n", U"", ""},
        EncodeCase{"AnsiElseUtf16StaysAnsiWhileEveryLetterFits", kAnsiText, TextCharset::kAnsiElseUtf16, kAnsiText, U"",
                   "cp1252"},
        EncodeCase{"AnsiElseUtf16TakesUtf16ForALetterOutsideIt", kUtf8Text, TextCharset::kAnsiElseUtf16,
                   std::string("\xFF\xFEG\0r\0\xFC\0\xDF\0 \0\xAC\x20 \0\xE5\x65\r\0\n\0", 22), U"", "utf-16"}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

}  // namespace
