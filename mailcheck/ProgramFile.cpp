// Programs compared and searched by their bytes, within a bound, through the one file layer.
#include "mailcheck/ProgramFile.h"

#include <functional>
#include <string_view>
#include <vector>

#include "platform/File.h"
#include "platform/System.h"

namespace mailcheck {

namespace {

// Hands the bytes of the file at path to onBytes in pieces, the last piece marked; false where it cannot be read
// whole within the bound or onBytes asks to stop.
bool ReadProgram(const std::string& path, const std::function<bool(std::string_view bytes)>& onBytes) {
    if (!platform::FileExists(path) || platform::IsSpecialFile(path)) {
        return false;
    }
    platform::ErrorNumber error = platform::kNoError;
    platform::File file = platform::File::OpenForSharedReading(path, error);
    if (error != platform::kNoError) {
        return false;
    }
    std::vector<char> buffer(1u << 16);
    std::uint64_t total = 0;
    while (std::size_t got = file.Read(buffer.data(), buffer.size())) {
        total += got;
        if (total > kMostProgramBytes || !onBytes(std::string_view(buffer.data(), got))) {
            return false;
        }
    }
    return file.ReadError() == platform::kNoError;
}

std::string ProgramBytes(const std::string& path, bool& whole) {
    std::string bytes;
    whole = ReadProgram(path, [&bytes](std::string_view piece) {
        bytes += piece;
        return true;
    });
    return bytes;
}

bool IsVersionCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' ||
           c == '-' || c == '~';
}

}  // namespace

bool SameProgram(const std::string& a, const std::string& b) {
    const auto first = platform::IdentityOf(a);
    const auto second = platform::IdentityOf(b);
    if (!first || !second) {
        return false;
    }
    if (*first == *second) {
        return true;
    }
    bool wholeA = false;
    bool wholeB = false;
    const std::string bytesA = ProgramBytes(a, wholeA);
    return wholeA && bytesA == ProgramBytes(b, wholeB) && wholeB;
}

std::string MuttVersionOf(const std::string& path) {
    // The name stands in the program as one string, ended by a zero byte; a piece may end inside it.
    constexpr std::string_view kName = "muttrc-";
    std::string window;
    std::string version;
    ReadProgram(path, [&](std::string_view piece) {
        window += piece;
        for (std::size_t at = window.find(kName); at != std::string::npos; at = window.find(kName, at + 1)) {
            std::size_t end = at + kName.size();
            while (end < window.size() && IsVersionCharacter(window[end])) {
                ++end;
            }
            if (end == window.size()) {
                break;
            }
            if (window[end] == '\0' && end > at + kName.size() && window[at + kName.size()] >= '0' &&
                window[at + kName.size()] <= '9') {
                version = window.substr(at + kName.size(), end - at - kName.size());
                return false;
            }
        }
        window.erase(0, window.size() > 64 ? window.size() - 64 : 0);
        return true;
    });
    return version;
}

}  // namespace mailcheck
