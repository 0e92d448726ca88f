// Window enumerations gathered into lists: the callback catches what the list's growth throws, stops the
// enumeration and has it raised again once Windows has returned, so no exception crosses into Windows.
#include "toolkit/win32/WindowLists.h"

#include <exception>

namespace toolkit {
namespace {

struct Gathered {
    std::vector<HWND> windows;
    std::exception_ptr error;
};

BOOL CALLBACK Gather(HWND window, LPARAM lParam) {
    auto* gathered = reinterpret_cast<Gathered*>(lParam);
    try {
        gathered->windows.push_back(window);
        return TRUE;
    } catch (...) {
        gathered->error = std::current_exception();
        return FALSE;
    }
}

std::vector<HWND> Result(Gathered& gathered) {
    if (gathered.error) {
        std::rethrow_exception(gathered.error);
    }
    return std::move(gathered.windows);
}

}  // namespace

std::vector<HWND> TopLevelWindows() {
    Gathered gathered;
    EnumWindows(Gather, reinterpret_cast<LPARAM>(&gathered));
    return Result(gathered);
}

std::vector<HWND> DescendantWindows(HWND parent) {
    Gathered gathered;
    EnumChildWindows(parent, Gather, reinterpret_cast<LPARAM>(&gathered));
    return Result(gathered);
}

std::vector<HWND> ThreadWindows(DWORD threadId) {
    Gathered gathered;
    EnumThreadWindows(threadId, Gather, reinterpret_cast<LPARAM>(&gathered));
    return Result(gathered);
}

}  // namespace toolkit
