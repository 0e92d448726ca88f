// The no-repeat round kept beside "Orvo.ini", shared by every program that draws from the same folder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

struct Round {
    std::uint64_t fingerprint = 0;                 // of the entry list the round was drawn from
    std::uint64_t last = 0;                        // the entry drawn last, by any program; 0: none yet
    std::map<std::uint64_t, std::uint32_t> drawn;  // entry number: times drawn in this round
};

// The state file's name beside the settings file at settingsPath.
std::string DrawStatePath(const std::string& settingsPath);

// Runs change over the round kept at statePath while no other program can, and keeps what it leaves there,
// through a new file renamed over the old one. False, without running change, when the round cannot be kept there
// (a folder that cannot be written, a lock that stays taken); a round that cannot be read starts afresh.
bool UpdateRound(const std::string& statePath, const std::function<void(Round&)>& change);

}  // namespace engine
