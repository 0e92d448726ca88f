// Stands in for a virus scanner: waits for a file to appear, then holds it open for reading with read sharing only
// (so that it cannot be moved, replaced or deleted meanwhile) for a while. Arguments: the file, the seconds to hold
// it. Ends with 0 after it held the file, 1 when the file did not appear within 30 seconds.
#include <windows.h>

#include <chrono>
#include <string>

#include "toolkit/win32/Handles.h"

int main(int argumentCount, char** arguments) {
    if (argumentCount != 3) {
        return 2;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // A scanner opens a file the moment its writer closes it: polled without a pause.
        toolkit::KernelHandle file(CreateFileA(arguments[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            Sleep(static_cast<DWORD>(std::stoul(arguments[2]) * 1000));
            return 0;
        }
        Sleep(0);
    }
    return 1;
}
