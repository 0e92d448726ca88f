// A test host whose shell refuses every new notification icon: it makes one tray icon, checks that the failed
// construction gave back what it had taken, and lets the error go to the last resort. Exit code 3 tells that
// something was left behind.
#include <windows.h>

#include "rotator/TrayIcon.h"
#include "support/Win32Testing.h"
#include "toolkit/Application.h"
#include "toolkit/Errors.h"
#include "toolkit/Shell.h"

// Stands in for the toolkit's call of the shell, which the linker then leaves out: adding fails, the rest is
// taken.
bool toolkit::ShellNotifyIcon(TNotifyIconMessage message, const TNotifyIconData&) {
    return message != TNotifyIconMessage::kAdd;
}

namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int ThreadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace

int main() {
    testing_support::BoxPlacer boxes(testing_support::ScreenCorner::kBottomLeft);
    return toolkit::GuardedMain([] {
        toolkit::TApplication application;
        application.SetTitle("Refused Tray Host");
        const int windowsBefore = ThreadWindows();
        try {
            rotator::TTrayIcon tray(&application);
        } catch (const toolkit::EOutOfResources&) {
            if (ThreadWindows() != windowsBefore || application.ComponentCount() != 0 || application.OnMinimize ||
                application.OnRestore) {
                ExitProcess(3);
            }
            throw;
        }
    });
}
