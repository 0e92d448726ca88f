// The generator of settings files for comparing profile readers: pieces known to trouble readers, put together
// by a random generator whose every step is fixed, so that two builds make byte-identical files.
#include "ProfileCases.h"

#include <cstdio>

namespace profile_cases {
namespace {

// A linear congruential generator: std::uniform_int_distribution may differ between standard libraries.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    std::size_t Roll(std::size_t sides) {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 8) % sides;
    }
    template <typename T, std::size_t N>
    const T& Pick(const std::array<T, N>& from) {
        return from[Roll(N)];
    }

private:
    std::uint32_t state_;
};

constexpr std::array<const char*, 4> kLineEnds{"\r\n", "\n", "\r", "\r\r\n"};
constexpr std::array<const char*, 10> kSectionNames{"Files", "files",  "FILES", " Files ", "Files ",
                                                    "Other", "Header", "Body",  "File",    "Files2"};
constexpr std::array<const char*, 11> kSectionForms{"[%s]",  "  [%s]", "[%s]  ", "\t[%s]", "[%s] trailing", "[%s",
                                                    "[%s]]", "[[%s]",  "[%s]x]", "[ %s ]", "x[%s]"};
constexpr std::array<const char*, 14> kOtherKeys{"mailclient", "SIGFILE",  "sigs",  "TIME",  "Sig",
                                                 "SigsX",      "",         "Sig s", "REV",   "auto",
                                                 "cmdline",    "sig2file", "Sigs;", "[Sigs]"};
constexpr std::array<const char*, 10> kBefore{"", "", "", " ", "\t", ";", "#", "  ", "\x1a", "\xa0"};
constexpr std::array<const char*, 8> kEquals{"=", "=", " = ", "\t=\t", "= ", "  =", "==", "= ="};
constexpr std::array<const char*, 28> kValues{"abc",
                                              "a b",
                                              "v  ",
                                              "  v",
                                              "\"q\"",
                                              "'q'",
                                              "\"q'",
                                              "\"",
                                              "'",
                                              "''",
                                              "\"\"",
                                              "\" spaced \"",
                                              "a=b",
                                              "a ; b",
                                              ";c",
                                              "",
                                              "\xe4\xf6\xfc",
                                              "\xa0x\xa0",
                                              "a\tb",
                                              "12",
                                              "0x10",
                                              "$FF",
                                              "-1",
                                              "\"a\"b\"",
                                              "'a' ",
                                              "\x1a"
                                              "z",
                                              "x\x1a",
                                              "\x85y"};

std::string Format(const char* form, const char* name) {
    char line[64];
    std::snprintf(line, sizeof line, form, name);
    return line;
}

std::string Value(Dice& dice) {
    switch (dice.Roll(12)) {
        case 0: {
            // Around the 1024-character buffer, in and out of quotes.
            std::string value(1018 + dice.Roll(12), 'v');
            return dice.Roll(2) ? value : "\"" + value + "\"";
        }
        case 1:
            return std::string(1100, 'w');
        case 2: {
            // Beyond what the reader keeps of a line, closed by a quote or not.
            std::string value(5000 + dice.Roll(3000), 'l');
            return dice.Roll(2) ? value : "\"" + value + (dice.Roll(2) ? "\"" : "\" ");
        }
        default:
            return dice.Pick(kValues);
    }
}

// A line longer than the reader keeps, with its "]" or "=" beyond that.
std::string LongLine(Dice& dice) {
    const std::string filler(4090 + dice.Roll(3000), dice.Roll(2) ? 'x' : ' ');
    switch (dice.Roll(4)) {
        case 0:
            return "[" + std::string(dice.Pick(kSectionNames)) + std::string(filler.size(), 'x') + "]";
        case 1:
            return "[" + filler + "x]" + filler;
        case 2:
            return "x" + filler + "=" + std::string(kKeys[dice.Roll(kKeys.size())]);
        default:
            return std::string(kKeys[dice.Roll(kKeys.size())]) + filler;
    }
}

std::string Line(Dice& dice) {
    switch (dice.Roll(11)) {
        case 10:
            return LongLine(dice);
        case 0:
        case 1:
            return Format(dice.Pick(kSectionForms), dice.Pick(kSectionNames));
        case 2:
            return "";
        case 3:
            return "   ";
        case 4: {
            // A key alone, with no "=".
            return std::string(dice.Pick(kBefore)) + (dice.Roll(2) ? kKeys[dice.Roll(kKeys.size())] : "Sigs 5");
        }
        default: {
            const char* key = dice.Roll(3) ? kKeys[dice.Roll(kKeys.size())] : dice.Pick(kOtherKeys);
            return std::string(dice.Pick(kBefore)) + key + dice.Pick(kEquals) + Value(dice);
        }
    }
}

}  // namespace

std::vector<std::string> Generate(std::uint32_t seed, std::size_t count) {
    Dice dice(seed);
    std::vector<std::string> files;
    for (std::size_t i = 0; i < count; ++i) {
        const bool mixedEnds = dice.Roll(4) == 0;
        const char* lineEnd = dice.Pick(kLineEnds);
        std::string file = dice.Roll(4) ? "[Files]" + std::string(lineEnd) : "";
        const std::size_t lines = 1 + dice.Roll(10);
        for (std::size_t n = 0; n < lines; ++n) {
            file += Line(dice);
            // The last line sometimes ends without a line end.
            if (n + 1 < lines || dice.Roll(3)) {
                file += mixedEnds ? dice.Pick(kLineEnds) : lineEnd;
            }
        }
        files.push_back(file);
    }
    return files;
}

std::string Escape(const std::string& bytes) {
    std::string escaped;
    for (unsigned char c : bytes) {
        if (c < 32 || c == '\\' || c >= 127) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            escaped += hex;
        } else {
            escaped.push_back(static_cast<char>(c));
        }
    }
    return escaped;
}

std::string Shorten(const std::string& text) {
    constexpr std::size_t kLongestRun = 8;
    std::string shortened;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t run = text.find_first_not_of(text[i], i);
        run = (run == std::string::npos ? text.size() : run) - i;
        shortened += run > kLongestRun ? text.substr(i, 1) + "{" + std::to_string(run) + "}" : text.substr(i, run);
        i += run;
    }
    return shortened;
}

}  // namespace profile_cases
