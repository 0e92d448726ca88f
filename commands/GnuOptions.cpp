// Reading a command line by the GNU conventions, and the text a wrong one is answered with.
#include "commands/GnuOptions.h"

#include "platform/Console.h"
#include "platform/ErrorText.h"
#include "platform/File.h"

namespace gnu_options {
namespace {

bool Wrong(std::string& complaint, const std::string& text) {
    complaint = text;
    return false;
}

// The option a long name or a start of one names; nullptr when none does, or a start that several share.
const Option* FindLong(std::span<const Option> options, std::string_view name, bool& ambiguous) {
    const Option* found = nullptr;
    ambiguous = false;
    for (const Option& option : options) {
        if (option.longName.empty()) {
            continue;
        }
        if (option.longName == name) {
            ambiguous = false;
            return &option;
        }
        if (option.longName.starts_with(name)) {
            ambiguous = ambiguous || found != nullptr;
            found = found ? found : &option;
        }
    }
    return ambiguous ? nullptr : found;
}

const Option* FindShort(std::span<const Option> options, char name) {
    for (const Option& option : options) {
        if (option.shortName == name && name > ' ') {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

bool ReadOptions(const std::vector<std::string>& arguments, std::span<const Option> options, const Take& take,
                 std::string& complaint) {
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
            const Option* option = FindLong(options, name, ambiguous);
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
            if (!take(*option, value, complaint)) {
                return false;
            }
            continue;
        }
        if (argument.size() < 2 || argument[0] != '-') {
            return Wrong(complaint, "unexpected argument '" + argument + "'");
        }
        for (std::size_t at = 1; at < argument.size(); ++at) {
            const Option* option = FindShort(options, argument[at]);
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
            if (!take(*option, value, complaint)) {
                return false;
            }
        }
    }
    return true;
}

std::string WrongCommandLineText(std::string_view programName, std::string_view complaint, std::string_view usage) {
    const std::string name(programName);
    return name + ": " + std::string(complaint) + "\n" + std::string(usage) + std::string(kTryHelpStart) + name +
           std::string(kTryHelpEnd);
}

bool WriteAnswer(std::string_view programName, std::string_view text) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File output = platform::StandardOutput(error);
    if (error == platform::kNoError) {
        error = output.Write(text.data(), text.size());
    }
    if (error != platform::kNoError) {
        platform::WriteStandardError(std::string(programName) + std::string(kAnswerLost) + platform::ErrorText(error) +
                                     "\n");
        return false;
    }
    return true;
}

}  // namespace gnu_options
