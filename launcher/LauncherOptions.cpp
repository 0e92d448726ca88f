// Reads the launcher's options: short ones alone, grouped or with their value attached, long ones whole, by an
// abbreviation or with "=value", and "--" before a value that starts with a dash.
#include "launcher/LauncherOptions.h"

#include <array>
#include <filesystem>
#include <string_view>

#include "launcher/LauncherTexts.h"
#include "platform/Console.h"

namespace launcher {
namespace {

struct Option {
    char shortName;
    std::string_view longName;
    bool takesValue;
};

constexpr std::array<Option, 5> kOptions{{
    {'p', "print", false},
    {'c', "check", false},
    {'C', "directory", true},
    {'h', "help", false},
    {'V', "version", false},
}};

std::nullopt_t Wrong(std::string_view programName, const std::string& complaint) {
    const std::string name(programName);
    platform::WriteStandardError(name + ": " + complaint + "\n" + UsageLine(name) + std::string(kTryHelpStart) + name +
                                 std::string(kTryHelpEnd));
    return std::nullopt;
}

void Apply(const Option& option, const std::string& value, LauncherOptions& options) {
    switch (option.shortName) {
        case 'p':
            options.print = true;
            break;
        case 'C':
            options.directory = value;
            break;
        case 'h':
            options.help = true;
            break;
        case 'c':
            options.check = true;
            break;
        default:
            options.version = true;
            break;
    }
}

// The option a long name or a start of one names (no two names start alike); nullptr when none does.
const Option* FindLong(std::string_view name) {
    for (const Option& option : kOptions) {
        if (option.longName.starts_with(name)) {
            return &option;
        }
    }
    return nullptr;
}

const Option* FindShort(char name) {
    for (const Option& option : kOptions) {
        if (option.shortName == name) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

std::string ProgramName(int argc, char** argv) {
    const std::string name = argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "";
    return name.empty() ? std::string(kProgramName) : name;
}

std::string UsageLine(std::string_view programName) {
    return std::string(kUsageStart) + std::string(programName) + std::string(kUsageOptions);
}

std::optional<LauncherOptions> ParseLauncherOptions(const std::vector<std::string>& arguments,
                                                    std::string_view programName) {
    LauncherOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            if (i + 1 < arguments.size()) {
                return Wrong(programName, "unexpected argument '" + arguments[i + 1] + "'");
            }
            break;
        }
        if (argument.size() > 2 && argument.starts_with("--")) {
            const std::size_t equals = argument.find('=');
            const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const Option* option = FindLong(name);
            if (!option) {
                return Wrong(programName, "unrecognized option '--" + name + "'");
            }
            std::string value;
            if (equals != std::string::npos) {
                if (!option->takesValue) {
                    return Wrong(programName,
                                 "option '--" + std::string(option->longName) + "' doesn't allow an argument");
                }
                value = argument.substr(equals + 1);
            } else if (option->takesValue) {
                if (++i == arguments.size()) {
                    return Wrong(programName, "option '--" + std::string(option->longName) + "' requires an argument");
                }
                value = arguments[i];
            }
            Apply(*option, value, options);
            continue;
        }
        if (argument.size() < 2 || argument[0] != '-') {
            return Wrong(programName, "unexpected argument '" + argument + "'");
        }
        for (std::size_t at = 1; at < argument.size(); ++at) {
            const Option* option = FindShort(argument[at]);
            if (!option) {
                return Wrong(programName, std::string("invalid option -- '") + argument[at] + "'");
            }
            std::string value;
            if (option->takesValue) {
                if (at + 1 < argument.size()) {
                    value = argument.substr(at + 1);
                } else if (++i < arguments.size()) {
                    value = arguments[i];
                } else {
                    return Wrong(programName,
                                 std::string("option requires an argument -- '") + option->shortName + "'");
                }
                at = argument.size();
            }
            Apply(*option, value, options);
        }
    }
    return options;
}

}  // namespace launcher
