// Reads the launcher's options, by the GNU conventions as the other programs read theirs.
#include "launcher/LauncherOptions.h"

#include <array>
#include <filesystem>
#include <string_view>

#include "commands/GnuOptions.h"
#include "launcher/LauncherTexts.h"
#include "platform/Console.h"

namespace launcher {
namespace {

// Options with a long name only have a short one below the blank, which no argument can spell.
constexpr char kSetup = 1;
constexpr char kUndoSetup = 2;
constexpr char kYes = 3;

constexpr std::array<gnu_options::Option, 10> kOptions{{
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

bool Apply(const gnu_options::Option& option, const std::string& value, LauncherOptions& options,
           std::string& complaint) {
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
    const auto take = [&options](const gnu_options::Option& option, const std::string& value, std::string& wrong) {
        return Apply(option, value, options, wrong);
    };
    if (!gnu_options::ReadOptions(arguments, kOptions, take, complaint)) {
        return std::nullopt;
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
        platform::WriteStandardError(gnu_options::WrongCommandLineText(programName, complaint, UsageLine(programName)));
    }
    return options;
}

}  // namespace launcher
