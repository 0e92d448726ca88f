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

// Options with a long name only have a short one below the blank, which no argument can spell.
constexpr char kSetup = 1;
constexpr char kUndoSetup = 2;
constexpr char kYes = 3;

constexpr std::array<Option, 10> kOptions{{
    {'p', "print", false},
    {'t', "target", true},
    {'H', "html", false},
    {'c', "check", false},
    {'C', "directory", true},
    {'h', "help", false},
    {'V', "version", false},
    {kSetup, "setup", false},
    {kUndoSetup, "undo-setup", false},
    {kYes, "yes", false},
}};

std::nullopt_t Wrong(std::string& complaint, const std::string& text) {
    complaint = text;
    return std::nullopt;
}

// A target's number, 1 to 9; 0 for anything else.
int TargetNumber(const std::string& value) {
    return value.size() == 1 && value[0] >= '1' && value[0] <= '9' ? value[0] - '0' : 0;
}

bool Apply(const Option& option, const std::string& value, LauncherOptions& options, std::string& complaint) {
    switch (option.shortName) {
        case 'p':
            options.print = true;
            break;
        case 't':
            options.target = TargetNumber(value);
            if (options.target == 0) {
                Wrong(complaint, "invalid target '" + value + "': a number from 1 to 9");
                return false;
            }
            break;
        case 'H':
            options.html = true;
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
        case kSetup:
            options.setup = true;
            break;
        case kUndoSetup:
            options.undoSetup = true;
            break;
        case kYes:
            options.yes = true;
            break;
        default:
            options.version = true;
            break;
    }
    return true;
}

// The option a long name or a start of one names; nullptr when none does, or a start that several share.
const Option* FindLong(std::string_view name, bool& ambiguous) {
    const Option* found = nullptr;
    ambiguous = false;
    for (const Option& option : kOptions) {
        if (option.longName == name) {
            return &option;
        }
        if (option.longName.starts_with(name)) {
            ambiguous = found != nullptr;
            found = ambiguous ? found : &option;
        }
    }
    return ambiguous ? nullptr : found;
}

const Option* FindShort(char name) {
    for (const Option& option : kOptions) {
        if (option.shortName == name && name > ' ') {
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

std::optional<LauncherOptions> ReadLauncherOptions(const std::vector<std::string>& arguments, std::string& complaint) {
    LauncherOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            if (i + 1 < arguments.size()) {
                return Wrong(complaint, "unexpected argument '" + arguments[i + 1] + "'");
            }
            break;
        }
        if (argument.size() > 2 && argument.starts_with("--")) {
            const std::size_t equals = argument.find('=');
            const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            bool ambiguous = false;
            const Option* option = FindLong(name, ambiguous);
            if (!option) {
                return Wrong(complaint, ambiguous ? "option '--" + name + "' is ambiguous"
                                                  : "unrecognized option '--" + name + "'");
            }
            std::string value;
            if (equals != std::string::npos) {
                if (!option->takesValue) {
                    return Wrong(complaint,
                                 "option '--" + std::string(option->longName) + "' doesn't allow an argument");
                }
                value = argument.substr(equals + 1);
            } else if (option->takesValue) {
                if (++i == arguments.size()) {
                    return Wrong(complaint, "option '--" + std::string(option->longName) + "' requires an argument");
                }
                value = arguments[i];
            }
            if (!Apply(*option, value, options, complaint)) {
                return std::nullopt;
            }
            continue;
        }
        if (argument.size() < 2 || argument[0] != '-') {
            return Wrong(complaint, "unexpected argument '" + argument + "'");
        }
        for (std::size_t at = 1; at < argument.size(); ++at) {
            const Option* option = FindShort(argument[at]);
            if (!option) {
                return Wrong(complaint, std::string("invalid option -- '") + argument[at] + "'");
            }
            std::string value;
            if (option->takesValue) {
                if (at + 1 < argument.size()) {
                    value = argument.substr(at + 1);
                } else if (++i < arguments.size()) {
                    value = arguments[i];
                } else {
                    return Wrong(complaint, std::string("option requires an argument -- '") + option->shortName + "'");
                }
                at = argument.size();
            }
            if (!Apply(*option, value, options, complaint)) {
                return std::nullopt;
            }
        }
    }
    if ((options.target != 0 || options.html) && !options.print) {
        return Wrong(complaint, "'--target' and '--html' choose what '--print' writes");
    }
    if (options.yes && !options.setup) {
        return Wrong(complaint, "'--yes' answers the questions of '--setup'");
    }
    return options;
}

std::optional<LauncherOptions> ParseLauncherOptions(const std::vector<std::string>& arguments,
                                                    std::string_view programName) {
    std::string complaint;
    std::optional<LauncherOptions> options = ReadLauncherOptions(arguments, complaint);
    if (!options) {
        const std::string name(programName);
        platform::WriteStandardError(name + ": " + complaint + "\n" + UsageLine(name) + std::string(kTryHelpStart) +
                                     name + std::string(kTryHelpEnd));
    }
    return options;
}

}  // namespace launcher
