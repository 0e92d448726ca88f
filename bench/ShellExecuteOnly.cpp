// A program that only asks the shell to start the program it is given, as the launcher does (the wide call, no COM
// for a local program): what any launcher pays under Wine.
#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 2) {
        return 2;
    }
    ShellExecuteW(nullptr, nullptr, arguments[1], L"", L"", SW_SHOWNORMAL);
    return 0;
}
