// A program that only asks the shell to start a program that is not there: what any launcher pays under Wine.
#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>

#include "CurveConstants.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ShellExecuteA(nullptr, nullptr, bench::kMissingMailClient, "", "", SW_SHOWNORMAL);
    return 0;
}
