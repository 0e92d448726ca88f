// The state file: its lock, its text and its replacement in one step.
#include "engine/DrawState.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>

#include "engine/Messages.h"
#include "engine/WholeFile.h"
#include "platform/File.h"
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

// A round from the state file's text; a text of another layout gives a fresh round.
Round Parse(const std::string& text) {
    Round round;
    unsigned long long fingerprint = 0, last = 0;
    int used = 0;
    if (text.compare(0, kFirstLine.size(), kFirstLine) != 0 ||
        std::sscanf(text.c_str() + kFirstLine.size(), "\r\nlist=%16llx\r\nlast=%llu\r\n%n", &fingerprint, &last,
                    &used) != 2 ||
        used == 0) {
        return {};
    }
    round.fingerprint = fingerprint;
    round.last = last;
    const char* at = text.c_str() + kFirstLine.size() + used;
    unsigned long long number = 0;
    unsigned count = 0;
    while (std::sscanf(at, "%llu %u\r\n%n", &number, &count, &used) == 2 && used > 0) {
        round.drawn[number] = count;
        at += used;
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
    // npos + 1 is 0: a settings file named without its folder has the state file beside it all the same.
    return settingsPath.substr(0, settingsPath.rfind(platform::PathSeparator()) + 1) + std::string(kDrawStateFileName);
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
