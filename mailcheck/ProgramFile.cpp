// Programs compared and searched by their bytes, within a bound, through the one file layer.
#include "mailcheck/ProgramFile.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>
#include <vector>

#include "mailcheck/CheckedTargets.h"
#include "platform/File.h"
#include "platform/ProfileSyntax.h"
#include "platform/System.h"

namespace mailcheck {

namespace {

// The file at path opened for reading, where it is a file (not a FIFO or a device, which may never end); an
// unopened one otherwise.
platform::File OpenProgram(const std::string& path) {
    platform::ErrorNumber error = platform::kNoError;
    if (!platform::FileExists(path) || platform::IsSpecialFile(path)) {
        return platform::File();
    }
    return platform::File::OpenForSharedReading(path, error);
}

// Hands the bytes of the file at path to onBytes in pieces; false where it cannot be read whole within the bound
// or onBytes asks to stop.
bool ReadProgram(const std::string& path, const std::function<bool(std::string_view bytes)>& onBytes) {
    platform::File file = OpenProgram(path);
    if (!file.IsOpen()) {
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

// The launcher's help line of -C, as every build since --print has it.
constexpr std::string_view kLauncherMark = "use the Orvo.ini of DIR";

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
    // Most programs differ in length: only two of one length are read, side by side.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(a, error);
    if (error || size > kMostProgramBytes || std::filesystem::file_size(b, error) != size || error) {
        return false;
    }
    platform::File other = OpenProgram(b);
    if (!other.IsOpen()) {
        return false;
    }
    std::vector<char> buffer(1u << 16);
    std::uint64_t compared = 0;
    const bool whole = ReadProgram(a, [&](std::string_view piece) {
        std::size_t got = 0;
        while (got < piece.size()) {
            const std::size_t read = other.Read(buffer.data(), std::min(buffer.size(), piece.size() - got));
            if (read == 0 || piece.substr(got, read) != std::string_view(buffer.data(), read)) {
                return false;
            }
            got += read;
        }
        compared += piece.size();
        return true;
    });
    return whole && compared == size && other.Read(buffer.data(), 1) == 0;
}

namespace {

// Hands onFound each place of text in the file at path (in a window that holds what follows it as far as a piece
// goes), until it returns true; a piece may end inside text.
void SearchProgram(const std::string& path, std::string_view text,
                   const std::function<bool(const std::string& window, std::size_t at)>& onFound) {
    std::string window;
    ReadProgram(path, [&](std::string_view piece) {
        window += piece;
        for (std::size_t at = window.find(text); at != std::string::npos; at = window.find(text, at + 1)) {
            if (onFound(window, at)) {
                return false;
            }
        }
        window.erase(0, window.size() > 64 ? window.size() - 64 : 0);
        return true;
    });
}

}  // namespace

bool IsOrvoLauncher(const std::string& path) {
    bool found = false;
    SearchProgram(path, kLauncherMark, [&](const std::string&, std::size_t) { return found = true; });
    return found;
}

namespace {

// What the trivial wrapper script at path runs by its exec line; path itself where it is no script, empty where it
// is a script that does more.
std::string ExecOfScript(const std::string& path) {
    constexpr std::uint64_t kMostScriptBytes = 16u << 10;
    std::string text;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    const bool whole = !error && size <= kMostScriptBytes && ReadProgram(path, [&](std::string_view piece) {
        text += piece;
        return true;
    });
    if (!whole || text.rfind("#!", 0) != 0) {
        return path;
    }
    std::string program;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(platform::TrimBlanks(std::string_view(text).substr(start, end - start)));
        start = end + 1;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // The arguments it is given, handed on, change nothing of what runs.
        std::string handedOn = line;
        for (const std::string_view all : {"\"$@\"", "$@"}) {
            for (std::size_t at = 0; (at = handedOn.find(all, at)) != std::string::npos;) {
                handedOn.erase(at, all.size());
            }
        }
        const std::vector<ShellCommand> commands = ShellCommands(handedOn);
        if (commands.size() != 1 || commands[0].unsure) {
            return "";
        }
        const std::vector<std::string>& words = commands[0].words;
        // Variables set, or exported, change nothing of which program runs.
        if (words.empty() || (words[0] == "export" && line.find('$') == std::string::npos)) {
            continue;
        }
        if (!program.empty() || line.rfind("exec", 0) != 0 || words[0].find('/') == std::string::npos) {
            return "";
        }
        program = words[0];
    }
    return program;
}

}  // namespace

std::string WrappedProgram(const std::string& path) {
    constexpr int kMostScripts = 4;
    std::string program = path;
    for (int depth = 0; depth <= kMostScripts && !program.empty(); ++depth) {
        const std::string next = ExecOfScript(program);
        if (next == program) {
            return program;
        }
        program = next;
    }
    return "";
}

std::string MuttVersionOf(const std::string& path) {
    // The name stands in the program as one string, ended by a zero byte.
    constexpr std::string_view kName = "muttrc-";
    std::string version;
    SearchProgram(path, kName, [&](const std::string& window, std::size_t at) {
        std::size_t end = at + kName.size();
        while (end < window.size() && IsVersionCharacter(window[end])) {
            ++end;
        }
        if (end < window.size() && window[end] == '\0' && end > at + kName.size() && window[at + kName.size()] >= '0' &&
            window[at + kName.size()] <= '9') {
            version = window.substr(at + kName.size(), end - at - kName.size());
            return true;
        }
        return false;
    });
    return version;
}

}  // namespace mailcheck
