// A program that only waits in a message loop behind a hidden window: what Wine costs with no program of ours.
#include <windows.h>

#include "IdleConstants.h"

namespace {

LRESULT CALLBACK BaselineProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &BaselineProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = idle_bench::kBaselineClass;
    if (RegisterClassA(&windowClass) == 0) {
        return 1;
    }
    // Like the rotator's hidden windows: a tool window that is never shown. It lives until the process ends.
    if (CreateWindowExA(WS_EX_TOOLWINDOW, idle_bench::kBaselineClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                        instance, nullptr) == nullptr) {
        return 1;
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
