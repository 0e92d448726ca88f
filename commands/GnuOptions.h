// A command line read by the GNU conventions, as the launcher, the converter and the Linux rotator read theirs:
// short options alone, grouped or with their value attached, long ones whole, by an unambiguous abbreviation or
// with "=value", and "--" before a value that starts with a dash. No program takes arguments that are not options.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gnu_options {

struct Option {
    // Below the blank for an option with a long name only: no argument can spell it.
    char shortName;
    // Empty for an option with a short name only.
    std::string_view longName;
    bool takesValue;
};

// Calls take for each option in the order given, with its value (empty for an option without one); take refuses
// a value by returning false after setting complaint. False for a wrong command line, with what is wrong with it in
// complaint, in the words of GNU getopt.
using Take = std::function<bool(const Option& option, const std::string& value, std::string& complaint)>;
bool ReadOptions(const std::vector<std::string>& arguments, std::span<const Option> options, const Take& take,
                 std::string& complaint);

constexpr std::string_view kTryHelpStart = "Try '";
constexpr std::string_view kTryHelpEnd = " --help' for more information.\n";
// "NAME: the answer cannot be written: REASON", where standard output took no help or version.
constexpr std::string_view kAnswerLost = ": the answer cannot be written: ";

// "NAME: COMPLAINT", the usage line (ending in a line end), then "Try 'NAME --help' for more information.".
std::string WrongCommandLineText(std::string_view programName, std::string_view complaint, std::string_view usage);

// The help or the version on standard output; where it cannot be written, "NAME: REASON" on standard error and
// false.
bool WriteAnswer(std::string_view programName, std::string_view text);

}  // namespace gnu_options
