// The windows that EnumWindows, EnumChildWindows and EnumThreadWindows report, gathered into lists, for the
// toolkit, the tests and the benchmarks: the one place where a callback of ours runs inside an enumeration.
#pragma once

#include <windows.h>

#include <vector>

namespace toolkit {

// Every top-level window of the desktop, in the system's order (topmost first).
std::vector<HWND> TopLevelWindows();

// Every descendant of parent, its children's children too.
std::vector<HWND> DescendantWindows(HWND parent);

// Every top-level window that thread made.
std::vector<HWND> ThreadWindows(DWORD threadId);

}  // namespace toolkit
