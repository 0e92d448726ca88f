// The state file: its lock, its text and its replacement in one step.
#include "engine/draw/DrawState.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>

#include "engine/model/Messages.h"
#include "engine/model/ReadToEnd.h"
#include "platform/File.h"
#include "platform/PathParts.h"
#include "platform/System.h"

namespace engine {
namespace {

constexpr std::string_view kLockSuffix = ".lck";
constexpr std::string_view kNewSuffix = ".new";
constexpr std::string_view kFirstLine = "Orvo95 draw state 1";
// A round holds one line per entry at most; anything larger is not ours.
constexpr std::size_t kMostStateBytes = 8 * 1024 * 1024;
constexpr auto kLockRetry = std::chrono::milliseconds(5);
constexpr auto kLockPatience = std::chrono::seconds(3);

std::optional<std::string> ReadAll(const std::string& path) {
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForReading(path, error);
    if (error != platform::kNoError) {
        return std::nullopt;
    }
    return ReadToEnd(file, kMostStateBytes);
}

// Reads one number in base at the start of text, then the expected end after it; false where either is missing.
template <typename Number>
bool Take(std::string_view& text, Number& number, int base, std::string_view end) {
    const auto [after, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    if (error != std::errc() || after == text.data()) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(after - text.data()));
    if (text.substr(0, end.size()) != end) {
        return false;
    }
    text.remove_prefix(end.size());
    return true;
}

bool Skip(std::string_view& text, std::string_view start) {
    if (text.substr(0, start.size()) != start) {
        return false;
    }
    text.remove_prefix(start.size());
    return true;
}

// A round from the state file's text; a text of another layout gives a fresh round.
Round Parse(std::string_view text) {
    Round round;
    if (!Skip(text, kFirstLine) || !Skip(text, "\r\nlist=") || !Take(text, round.fingerprint, 16, "\r\nlast=") ||
        !Take(text, round.last, 10, "\r\n")) {
        return {};
    }
    std::uint64_t number = 0;
    std::uint32_t count = 0;
    while (Take(text, number, 10, " ") && Take(text, count, 10, "\r\n")) {
        round.drawn[number] = count;
    }
    return round;
}

std::string Format(const Round& round) {
    char line[64];
    std::string text(kFirstLine);
    std::snprintf(line, sizeof line, "\r\nlist=%016llx\r\nlast=%llu\r\n",
                  static_cast<unsigned long long>(round.fingerprint), static_cast<unsigned long long>(round.last));
    text += line;
    for (const auto& [number, count] : round.drawn) {
        std::snprintf(line, sizeof line, "%llu %u\r\n", static_cast<unsigned long long>(number), count);
        text += line;
    }
    return text;
}

// A file created for writing admits one holder at a time among our programs on both systems (a sharing
// violation on Windows, an exclusive lock natively), so the lock file is held that way, retried while busy.
platform::File TakeLock(const std::string& lockPath) {
    const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
    for (;;) {
        platform::ErrorNumber error = platform::kNoError;
        platform::File lock = platform::File::CreateForWriting(lockPath, error);
        if (error == platform::kNoError) {
            return lock;
        }
        if (error != platform::kSharingViolation || std::chrono::steady_clock::now() > giveUp) {
            return {};
        }
        std::this_thread::sleep_for(kLockRetry);
    }
}

}  // namespace

std::string DrawStatePath(const std::string& settingsPath) {
    return platform::PathBeside(settingsPath, std::string(kDrawStateFileName));
}

bool UpdateRound(const std::string& statePath, const std::function<void(Round&)>& change) {
    const platform::File lock = TakeLock(statePath + std::string(kLockSuffix));
    if (!lock.IsOpen()) {
        return false;
    }
    std::optional<std::string> text = ReadAll(statePath);
    Round round = text ? Parse(*text) : Round{};
    change(round);

    // A round that cannot be written back costs the next draw its memory of this one, nothing else.
    const std::string newPath = statePath + std::string(kNewSuffix);
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::CreateForWriting(newPath, error);
    if (error != platform::kNoError) {
        return true;
    }
    const std::string formatted = Format(round);
    error = file.Write(formatted.data(), formatted.size());
    if (platform::ErrorNumber closed = file.Close(); error == platform::kNoError) {
        error = closed;
    }
    if (error != platform::kNoError || platform::MoveReplacing(newPath, statePath) != platform::kNoError) {
        platform::RemoveFile(newPath);
    }
    return true;
}

}  // namespace engine
