// Drives the running rotator through its tray icon for the memory measurement: finds the hidden window the icon
// reports to, then sends it clicks, each a synchronous press and release as the shell delivers them.
//
//   rotation_driver window SIGFILE      prints the window (as a number) whose click writes SIGFILE
//   rotation_driver click WINDOW COUNT  that many clicks; prints the milliseconds they took
#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "IdleConstants.h"
#include "toolkit/win32/Handles.h"
#include "toolkit/win32/WindowLists.h"

namespace {

using namespace idle_bench;

// The rotator's process id; the private Wine prefix holds only one rotator. 0 when none runs.
DWORD RotatorProcess() {
    toolkit::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        return 0;
    }
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.Get(), &entry); more; more = Process32Next(snapshot.Get(), &entry)) {
        if (lstrcmpiA(entry.szExeFile, std::string(kRotatorProgram).c_str()) == 0) {
            return entry.th32ProcessID;
        }
    }
    return 0;
}

// The toolkit's hidden windows of that process.
std::vector<HWND> MessageWindows(DWORD processId) {
    std::vector<HWND> found = toolkit::TopLevelWindows();
    std::erase_if(found, [processId](HWND window) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char className[64] = {};
        GetClassNameA(window, className, sizeof className);
        return owner != processId || kMessageWindowClass != className;
    });
    return found;
}

// Press and release on the icon: the tray icon's click, which the rotator answers with one rotation.
bool Click(HWND window) {
    for (LPARAM mouse : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutA(window, kTrayCallbackMessage, 0, mouse, SMTO_NORMAL, kRotationTimeoutMilliseconds,
                                &result) == 0) {
            return false;
        }
    }
    return true;
}

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// The rotator has several hidden windows; the one whose click writes the signature file anew is the icon's.
int FindIconWindow(const char* sigFile) {
    const DWORD rotator = RotatorProcess();
    if (rotator == 0) {
        std::fprintf(stderr, "rotation_driver: no %s runs\n", std::string(kRotatorProgram).c_str());
        return 1;
    }
    const std::vector<HWND> windows = MessageWindows(rotator);
    for (HWND window : windows) {
        if (!DeleteFileA(sigFile) && FileExists(sigFile)) {
            std::fprintf(stderr, "rotation_driver: cannot delete %s (%lu)\n", sigFile, GetLastError());
            return 1;
        }
        if (Click(window) && FileExists(sigFile)) {
            std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
            return 0;
        }
    }
    std::fprintf(stderr, "rotation_driver: none of the rotator's %zu hidden windows rotates on a click\n",
                 windows.size());
    return 1;
}

int SendClicks(HWND window, long count) {
    const auto start = std::chrono::steady_clock::now();
    for (long done = 0; done < count; ++done) {
        if (!Click(window)) {
            std::fprintf(stderr, "rotation_driver: click %ld of %ld was not answered (%lu)\n", done + 1, count,
                         GetLastError());
            return 1;
        }
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%.1f\n", took.count());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == kFindCommand && argc == 3) {
        return FindIconWindow(argv[2]);
    }
    if (command == kClickCommand && argc == 4) {
        HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoul(argv[2], nullptr, 10)));
        return SendClicks(window, std::strtol(argv[3], nullptr, 10));
    }
    std::fprintf(stderr, "usage: rotation_driver window SIGFILE | click WINDOW COUNT\n");
    return 2;
}
