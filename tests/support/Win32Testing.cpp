// Message pumps, message boxes read from another thread and test host programs, on Windows.
#include "support/Win32Testing.h"

#include <stdexcept>

namespace testing_support {
namespace {

// Puts a box that is being activated, and so not yet drawn, into the corner.
template <ScreenCorner corner>
LRESULT CALLBACK PlaceBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        auto box = reinterpret_cast<HWND>(wParam);
        char className[16] = {};
        GetClassNameA(box, className, sizeof className);
        RECT place{};
        GetWindowRect(box, &place);
        int width = place.right - place.left;
        int height = place.bottom - place.top;
        int left = corner == ScreenCorner::kBottomLeft ? 0 : GetSystemMetrics(SM_CXSCREEN) - width;
        int top = corner == ScreenCorner::kTopRight ? 0 : GetSystemMetrics(SM_CYSCREEN) - height;
        if (std::string(className) == "#32770") {
            SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

BoxPlacer::BoxPlacer(ScreenCorner corner, DWORD threadId) {
    HOOKPROC procedure = corner == ScreenCorner::kTopRight     ? PlaceBox<ScreenCorner::kTopRight>
                         : corner == ScreenCorner::kBottomLeft ? PlaceBox<ScreenCorner::kBottomLeft>
                                                               : PlaceBox<ScreenCorner::kBottomRight>;
    hook_ = SetWindowsHookExA(WH_CBT, procedure, nullptr, threadId);
}

BoxPlacer::~BoxPlacer() {
    if (hook_ != nullptr) {
        UnhookWindowsHookEx(hook_);
    }
}

void PumpMessages(Milliseconds duration) {
    PumpUntil([] { return false; }, duration);
}

bool PumpUntil(const std::function<bool()>& done, Milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (done()) {
            return true;
        }
        auto left = std::chrono::duration_cast<Milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 10)),
                                  QS_ALLINPUT);
    }
}

BoxAnswerer::BoxAnswerer(Milliseconds timeout) : watcher_([this, timeout] { Watch(timeout); }) {}

BoxAnswerer::~BoxAnswerer() {
    if (watcher_.joinable()) {
        watcher_.join();
    }
}

std::optional<Box> BoxAnswerer::Answered() {
    if (watcher_.joinable()) {
        watcher_.join();
    }
    return box_;
}

void BoxAnswerer::Watch(Milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    HWND box = nullptr;
    while (box == nullptr && std::chrono::steady_clock::now() < end) {
        box = FindProcessWindow(GetCurrentProcessId(), "#32770");
        if (box == nullptr) {
            std::this_thread::sleep_for(Milliseconds(20));
        }
    }
    if (box == nullptr) {
        return;
    }
    box_ = ReadBox(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

HostProcess::HostProcess(const std::string& program, const std::string& arguments) {
    std::string commandLine = ProgramPath(program);
    commandLine.insert(commandLine.begin(), '"');
    commandLine.append("\" ").append(arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        throw std::runtime_error("cannot start " + program + ": error " + std::to_string(GetLastError()));
    }
    CloseHandle(started.hThread);
    process_ = started.hProcess;
    processId_ = started.dwProcessId;
}

HostProcess::~HostProcess() {
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

std::optional<DWORD> HostProcess::WaitForExit(Milliseconds timeout) {
    if (WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process_, &exitCode);
    return exitCode;
}

}  // namespace testing_support
