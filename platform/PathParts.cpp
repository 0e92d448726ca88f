// The splitting of paths into folder and name, the same on every system but for the separators it splits at.
#include "platform/PathParts.h"

#include <string_view>

namespace platform {
namespace {

bool SplitsAtBackslash() { return PathSeparator() == '\\'; }

std::string::size_type LastSeparator(const std::string& path, bool windows) {
    return path.find_last_of(windows ? std::string_view("\\/") : std::string_view("/"));
}

std::string FolderBefore(const std::string& path, bool windows) {
    const std::string::size_type cut = LastSeparator(path, windows);
    if (cut == std::string::npos) {
        return ".";
    }
    // "C:" alone would be the drive's current folder, not its root.
    const bool atRoot = cut == 0 || (cut == 2 && path[1] == ':' && windows);
    return path.substr(0, atRoot ? cut + 1 : cut);
}

std::string NameAfter(const std::string& path, bool windows) {
    const std::string::size_type cut = LastSeparator(path, windows);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string PathInFolder(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (path.empty() || path.back() != PathSeparator()) {
        path.push_back(PathSeparator());
    }
    return path + name;
}

std::string FolderOf(const std::string& path) { return FolderBefore(path, SplitsAtBackslash()); }

std::string FileNameOf(const std::string& path) { return NameAfter(path, SplitsAtBackslash()); }

std::string WindowsFolderOf(const std::string& path) { return FolderBefore(path, true); }

std::string WindowsFileNameOf(const std::string& path) { return NameAfter(path, true); }

std::string PathBeside(const std::string& path, const std::string& name) {
    return path.substr(0, path.size() - FileNameOf(path).size()) + name;
}

}  // namespace platform
