// iconv's command line as argp takes it: -fX or -f X, clustered short options (-cf X), --from-code=X or
// --from-code X, and any unique start of a long option (--from=X).
#include "mailcheck/IconvOptions.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace mailcheck {

namespace {

struct LongOption {
    std::string_view name;
    char shortName;  // the short option it is, or 0
    bool takesValue;
};

// glibc's iconv(1), as its --help lists them.
constexpr std::array<LongOption, 9> kLongOptions{{{"from-code", 'f', true},
                                                  {"to-code", 't', true},
                                                  {"list", 'l', false},
                                                  {"output", 'o', true},
                                                  {"silent", 's', false},
                                                  {"verbose", 0, false},
                                                  {"help", '?', false},
                                                  {"usage", 0, false},
                                                  {"version", 'V', false}}};

bool ShortTakesValue(char c) { return c == 'f' || c == 't' || c == 'o'; }

bool KnownShort(char c) { return ShortTakesValue(c) || c == 'c' || c == 'l' || c == 's' || c == '?' || c == 'V'; }

// The long option that name is, in full or as the start of only one; none where it is none or more than one.
const LongOption* LongOptionNamed(std::string_view name) {
    const LongOption* found = nullptr;
    for (const LongOption& option : kLongOptions) {
        if (option.name == name) {
            return &option;
        }
        if (!name.empty() && option.name.substr(0, name.size()) == name) {
            if (found) {
                return nullptr;
            }
            found = &option;
        }
    }
    return found;
}

bool Ignores(const std::string& name) {
    std::string upper;
    for (char c : name) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::size_t suffix = upper.find("//");
    return suffix != std::string::npos && upper.find("IGNORE", suffix) != std::string::npos;
}

}  // namespace

std::string NormalCharset(const std::string& name) {
    std::string normal;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "//") == 0) {
            break;
        }
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (std::isalnum(c) || c == '.' || c == ':') {
            normal += static_cast<char>(std::toupper(c));
        }
    }
    // The aliases of glibc's gconv-modules for the charsets a signature comes in.
    static const std::array<std::pair<std::string_view, std::string_view>, 14> kAliases{{
        {"WINDOWS1252", "CP1252"},
        {"MSANSI", "CP1252"},
        {"ISO88591", "LATIN1"},
        {"ISO885911987", "LATIN1"},
        {"ISOIR100", "LATIN1"},
        {"L1", "LATIN1"},
        {"IBM819", "LATIN1"},
        {"CP819", "LATIN1"},
        {"USASCII", "ASCII"},
        {"ANSIX3.41968", "ASCII"},
        {"ISO646US", "ASCII"},
        {"US", "ASCII"},
        {"CSASCII", "ASCII"},
        {"ISOLATIN1", "LATIN1"},
    }};
    for (const auto& [alias, charset] : kAliases) {
        if (normal == alias) {
            return std::string(charset);
        }
    }
    return normal;
}

IconvOptions ReadIconvOptions(const std::vector<std::string>& words) {
    IconvOptions options;
    // In capitals, as the report names it.
    const auto take = [&](char option, std::string value) {
        for (char& c : value) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (option == 'o') {
            // Written to a file: nothing of it reaches whoever reads iconv's output.
            options.understood = false;
        } else if (option == 'f') {
            options.fromAsGiven = value;
        } else if (option == 't') {
            options.toAsGiven = value;
        }
    };
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--") {
            break;
        }
        if (word.rfind("--", 0) == 0) {
            const std::size_t equals = word.find('=');
            const LongOption* option = LongOptionNamed(std::string_view(word).substr(2, equals - 2));
            if (!option) {
                options.understood = false;
                continue;
            }
            if (option->takesValue && equals == std::string::npos && i + 1 < words.size()) {
                take(option->shortName, words[++i]);
            } else if (option->takesValue && equals != std::string::npos) {
                take(option->shortName, word.substr(equals + 1));
            }
            continue;
        }
        if (word.size() < 2 || word[0] != '-') {
            continue;  // a file to read: the check sees iconv only reading its standard input
        }
        // A cluster: each letter an option, until one that takes a value takes the rest, or the next word.
        for (std::size_t at = 1; at < word.size(); ++at) {
            const char c = word[at];
            if (!KnownShort(c)) {
                options.understood = false;
                break;
            }
            options.dropsInvalid = options.dropsInvalid || c == 'c';
            if (ShortTakesValue(c)) {
                if (at + 1 < word.size()) {
                    take(c, word.substr(at + 1));
                } else if (i + 1 < words.size()) {
                    take(c, words[++i]);
                }
                break;
            }
        }
    }
    options.dropsInvalid = options.dropsInvalid || Ignores(options.fromAsGiven) || Ignores(options.toAsGiven);
    options.from = NormalCharset(options.fromAsGiven);
    options.to = NormalCharset(options.toAsGiven);
    return options;
}

}  // namespace mailcheck
