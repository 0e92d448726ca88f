// A program that only asks the shell to start the program it is given: what any launcher pays under Wine.
#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc != 2) {
        return 2;
    }
    ShellExecuteA(nullptr, nullptr, __argv[1], "", "", SW_SHOWNORMAL);
    return 0;
}
