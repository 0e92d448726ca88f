#include "platform/PathParts.h"

#include <string_view>

namespace platform {
namespace {

std::string::size_type LastSeparator(const std::string& path) {
    return path.find_last_of(PathSeparator() == '\\' ? std::string_view("\\/") : std::string_view("/"));
}

}  // namespace

std::string PathInFolder(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (path.empty() || path.back() != PathSeparator()) {
        path.push_back(PathSeparator());
    }
    return path + name;
}

std::string FolderOf(const std::string& path) {
    const std::string::size_type cut = LastSeparator(path);
    if (cut == std::string::npos) {
        return ".";
    }
    // "C:" alone would be the drive's current folder, not its root.
    const bool atRoot = cut == 0 || (cut == 2 && path[1] == ':' && PathSeparator() == '\\');
    return path.substr(0, atRoot ? cut + 1 : cut);
}

std::string FileNameOf(const std::string& path) {
    const std::string::size_type cut = LastSeparator(path);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string PathBeside(const std::string& path, const std::string& name) {
    return path.substr(0, path.size() - FileNameOf(path).size()) + name;
}

}  // namespace platform
