// A test host whose shell refuses every new notification icon: it makes one tray icon, checks that the failed
// construction gave back what it had taken, and lets the error go to the last resort. Exit code 3 tells that
// something was left behind.
#include <windows.h>

#include <cstddef>

#include "rotator/TrayIcon.h"
#include "support/win32/OwnBoxes.h"
#include "toolkit/Application.h"
#include "toolkit/Errors.h"
#include "toolkit/Shell.h"
#include "toolkit/win32/WindowLists.h"

// Stands in for the toolkit's call of the shell, which the linker then leaves out: adding fails, the rest is
// taken.
bool toolkit::ShellNotifyIcon(TNotifyIconMessage message, const TNotifyIconData&) {
    return message != TNotifyIconMessage::kAdd;
}

namespace {

std::size_t ThreadWindows() { return toolkit::ThreadWindows(GetCurrentThreadId()).size(); }

}  // namespace

int main() {
    testing_support::BoxPlacer boxes(testing_support::ScreenCorner::kBottomLeft);
    return toolkit::GuardedMain([] {
        toolkit::TApplication application;
        application.SetTitle("Refused Tray Host");
        const std::size_t windowsBefore = ThreadWindows();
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
