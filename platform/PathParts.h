// A path's parts as the system splits it: at "/", and on Windows at "\" as well.
#pragma once

#include <string>

namespace platform {

// The separator between a directory and a name: a backslash on Windows, a slash elsewhere.
char PathSeparator();

// folder, one separator and name; a folder that already ends in the separator gets no second one.
std::string PathInFolder(const std::string& folder, const std::string& name);

// The folder path names its file in: the part before the last separator, a root keeping its separator ("/",
// "C:\"); "." where path has none, since it then names a file of the current folder.
std::string FolderOf(const std::string& path);

// The name after path's last separator; path whole where it has none.
std::string FileNameOf(const std::string& path);

// FolderOf and FileNameOf of a path written as Windows writes it, split at "\\" and "/" on every system: a value
// that names a folder of Outlook's is a Windows path wherever the settings file is read.
std::string WindowsFolderOf(const std::string& path);
std::string WindowsFileNameOf(const std::string& path);

// name in the folder path names its file in, written as path writes that folder: name alone where path has none.
std::string PathBeside(const std::string& path, const std::string& name);

}  // namespace platform
