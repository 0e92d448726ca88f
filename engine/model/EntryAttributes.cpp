// Parsing "weight=3 dates=12-24,12-31..01-02 for=7" and testing a day against the dates.
#include "engine/model/EntryAttributes.h"

#include <cctype>
#include <optional>

#include "engine/model/Settings.h"
#include "platform/AsciiCase.h"

namespace engine {
namespace {

constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::optional<std::uint32_t> ParseCount(std::string_view text, std::uint32_t most) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value <= most ? std::optional(value) : std::nullopt;
}

// "MM-DD", month and day of two digits each; 02-29 is a day (of leap years).
std::optional<MonthDay> ParseDay(std::string_view text) {
    if (text.size() != 5 || text[2] != '-') {
        return std::nullopt;
    }
    std::optional<std::uint32_t> month = ParseCount(text.substr(0, 2), 12);
    std::optional<std::uint32_t> day = ParseCount(text.substr(3, 2), 31);
    if (!month || !day || *month < 1 || *day < 1 || static_cast<int>(*day) > kDaysInMonth[*month - 1]) {
        return std::nullopt;
    }
    return MonthDay{static_cast<int>(*month), static_cast<int>(*day)};
}

std::optional<std::vector<DateRange>> ParseDates(std::string_view text) {
    std::vector<DateRange> ranges;
    while (true) {
        std::string_view::size_type comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        std::string_view::size_type dots = item.find("..");
        std::optional<MonthDay> first = ParseDay(item.substr(0, dots));
        std::optional<MonthDay> last = dots == std::string_view::npos ? first : ParseDay(item.substr(dots + 2));
        if (!first || !last) {
            return std::nullopt;
        }
        ranges.push_back({*first, *last});
        if (comma == std::string_view::npos) {
            return ranges;
        }
        text.remove_prefix(comma + 1);
    }
}

int DayOfYear(MonthDay day) { return day.month * 100 + day.day; }

}  // namespace

ParsedAttributes ParseAttributes(std::string_view commentLine) {
    ParsedAttributes parsed;
    std::string_view rest = commentLine.substr(commentLine.empty() ? 0 : 1);
    while (!rest.empty()) {
        std::string_view::size_type start = 0;
        while (start < rest.size() && IsBlank(rest[start])) {
            ++start;
        }
        std::string_view::size_type end = start;
        while (end < rest.size() && !IsBlank(rest[end])) {
            ++end;
        }
        const std::string_view word = rest.substr(start, end - start);
        rest.remove_prefix(end);
        const std::string_view::size_type equals = word.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string name = platform::LowerCase(word.substr(0, equals));
        const std::string_view value = word.substr(equals + 1);
        bool understood = true;
        if (name == "weight") {
            std::optional<std::uint32_t> weight = ParseCount(value, kMaxWeight);
            understood = weight.has_value();
            parsed.attributes.weight = weight.value_or(parsed.attributes.weight);
        } else if (name == "dates") {
            std::optional<std::vector<DateRange>> dates = ParseDates(value);
            understood = dates.has_value();
            if (dates) {
                parsed.attributes.dates = std::move(*dates);
            }
        } else if (name == "for") {
            understood = value.size() == 1 && value[0] >= '1' && value[0] - '0' <= kTargetCount;
            if (understood) {
                parsed.attributes.target = value[0] - '0';
            }
        } else {
            parsed.problems.push_back({std::string(word), true});
            continue;
        }
        if (understood) {
            parsed.known.emplace_back(word);
        } else {
            parsed.problems.push_back({std::string(word), false});
        }
    }
    return parsed;
}

bool IsOnDay(const EntryAttributes& attributes, MonthDay day) {
    if (attributes.dates.empty()) {
        return true;
    }
    const int today = DayOfYear(day);
    for (const DateRange& range : attributes.dates) {
        const int first = DayOfYear(range.first);
        const int last = DayOfYear(range.last);
        if (first <= last ? today >= first && today <= last : today >= first || today <= last) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
