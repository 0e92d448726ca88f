// The command line's arguments and standard streams on Win32, where the programs read no command line but one.
#include "platform/Console.h"

#include <windows.h>

#include <string>

#include "platform/win32/WideText.h"

namespace platform {
namespace {

File Duplicate(DWORD standardHandle, ErrorNumber& error) {
    HANDLE duplicate = nullptr;
    HANDLE process = GetCurrentProcess();
    if (!DuplicateHandle(process, GetStdHandle(standardHandle), process, &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        error = GetLastError();
        return File();
    }
    error = kNoError;
    return File(reinterpret_cast<std::intptr_t>(duplicate));
}

}  // namespace

// Windows' programs answer one command line, their one argument alone; any other is ignored, as it always was.
std::vector<std::string> ProgramArguments(int argc, char** argv,
                                          const std::vector<std::string_view>& windowsCommandLines) {
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string line;
    for (const std::string& argument : arguments) {
        line += (line.empty() ? "" : " ") + argument;
    }
    for (const std::string_view answered : windowsCommandLines) {
        if (!arguments.empty() && line == answered) {
            return arguments;
        }
    }
    return {};
}

// A console the user types in: NUL is a character device too, and a shortcut's launcher reading from it would
// take its end for every answer.
bool StandardInputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

std::string ReadStandardInputLine() {
    std::string line;
    char letter = 0;
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &letter, 1, &read, nullptr) && read == 1 && letter != '\n') {
        line += letter == '\r' ? "" : std::string(1, letter);
    }
    return line;
}

ErrorNumber ChangeDirectory(const std::string& path) {
    return SetCurrentDirectoryW(Widen(path).c_str()) ? kNoError : GetLastError();
}

File StandardOutput(ErrorNumber& error) { return Duplicate(STD_OUTPUT_HANDLE, error); }

void WriteStandardError(std::string_view text) {
    ErrorNumber error = kNoError;
    File(Duplicate(STD_ERROR_HANDLE, error)).Write(text.data(), text.size());
}

File CreateScratchFile(ErrorNumber& error) {
    // Wide, as every other name: a temporary folder under a user's name of letters outside the ANSI code page
    // has no 8-bit spelling.
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"orv", 0, name) == 0) {
        error = GetLastError();
        return File();
    }
    // Shared with nobody and deleted with its last handle.
    HANDLE h = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        DeleteFileW(name);
        return File();
    }
    error = kNoError;
    return File(reinterpret_cast<std::intptr_t>(h));
}

}  // namespace platform
