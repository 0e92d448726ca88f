// Running a program under Windows: a user's view of its message boxes, read from the screen and closed with OK.
#include "support/ProgramRun.h"

#include <windows.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

constexpr int kTextId = 0xFFFF;  // the message text of a box
constexpr int kIconId = 0x0440;  // the icon of a box
constexpr int kIconSize = 32;

// Owns a handle of the system.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() {
        if (handle_) CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

std::string WindowText(HWND window) {
    std::array<char, 4096> text{};
    int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    return std::string(text.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

// The pixels of a 32 x 32 area of dc, as one string for comparison.
std::string Pixels(HDC dc, int x, int y) {
    std::string pixels;
    for (int row = 0; row < kIconSize; ++row) {
        for (int column = 0; column < kIconSize; ++column) {
            COLORREF colour = GetPixel(dc, x + column, y + row);
            pixels.append(reinterpret_cast<const char*>(&colour), sizeof colour);
        }
    }
    return pixels;
}

// The system icon drawn as a box draws it, over the box's background.
std::string ReferenceIcon(LPCSTR which, HDC screen) {
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kIconSize, kIconSize);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT area{0, 0, kIconSize, kIconSize};
    FillRect(memory, &area, GetSysColorBrush(COLOR_3DFACE));
    DrawIcon(memory, 0, 0, LoadIconA(nullptr, which));
    std::string pixels = Pixels(memory, 0, 0);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

// Which system icon the box shows, told apart by the pixels on the screen.
std::string IconOf(HWND box) {
    HWND icon = GetDlgItem(box, kIconId);
    if (!icon || !IsWindowVisible(icon)) {
        return "none";
    }
    RECT place;
    GetWindowRect(icon, &place);
    HDC screen = GetDC(nullptr);
    std::string shown = Pixels(screen, place.left, place.top);
    const std::array<std::pair<const char*, LPCSTR>, 4> known{{{"warning", IDI_WARNING},
                                                                {"error", IDI_ERROR},
                                                                {"information", IDI_INFORMATION},
                                                                {"question", IDI_QUESTION}}};
    std::string best = "unknown";
    std::size_t bestSame = 0;
    for (const auto& [name, which] : known) {
        std::string reference = ReferenceIcon(which, screen);
        std::size_t same = 0;
        for (std::size_t i = 0; i < reference.size(); i += sizeof(COLORREF)) {
            same += reference.compare(i, sizeof(COLORREF), shown, i, sizeof(COLORREF)) == 0;
        }
        if (same > bestSame) {
            bestSame = same;
            best = name;
        }
    }
    ReleaseDC(nullptr, screen);
    // Anything short of a near-perfect match is no icon a user would recognise.
    return bestSame * 10 >= std::size_t{kIconSize} * kIconSize * 9 ? best : "unknown";
}

struct Search {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindBox(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    if (owner == search->processId && std::string(className) == "#32770" && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

std::string EnvironmentBlock(const Environment& extra) {
    std::string block;
    LPCH current = GetEnvironmentStringsA();
    for (LPCH entry = current; *entry; entry += std::strlen(entry) + 1) {
        block.append(entry).push_back('\0');
    }
    FreeEnvironmentStringsA(current);
    for (const auto& [name, value] : extra) {
        block.append(name + "=" + value).push_back('\0');
    }
    block.push_back('\0');
    return block;
}

}  // namespace

std::string ProgramPath(const std::string& hostPath) {
    if (hostPath.empty() || hostPath.front() != '/') {
        return hostPath;
    }
    std::string path = "Z:" + hostPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

ProgramResult RunProgram(const std::string& program, const std::string& workingDir, const Environment& environment) {
    std::string commandLine = ProgramPath(program);
    commandLine.insert(commandLine.begin(), '"');
    commandLine.push_back('"');
    std::string block = EnvironmentBlock(environment);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, block.data(),
                        ProgramPath(workingDir).c_str(), &startup, &started)) {
        throw std::runtime_error("cannot start " + program + ": error " + std::to_string(GetLastError()));
    }
    OwnedHandle process(started.hProcess);
    OwnedHandle thread(started.hThread);

    ProgramResult result;
    std::set<HWND> answered;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (WaitForSingleObject(process.get(), 50) == WAIT_TIMEOUT) {
        if (std::chrono::steady_clock::now() > giveUp) {
            TerminateProcess(process.get(), 99);
            throw std::runtime_error(program + " did not end");
        }
        Search search{started.dwProcessId, nullptr};
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
        if (!search.found || answered.count(search.found)) {
            continue;
        }
        // Let the box paint itself before it is read off the screen.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        result.boxes.push_back({WindowText(search.found), WindowText(GetDlgItem(search.found, kTextId)),
                                IconOf(search.found)});
        answered.insert(search.found);
        PostMessageA(search.found, WM_COMMAND, IDOK, 0);
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process.get(), &exitCode);
    result.exitCode = static_cast<int>(exitCode);
    return result;
}

}  // namespace testing_support
