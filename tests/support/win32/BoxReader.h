// What a user sees of a program's windows from outside it: their texts, and its message boxes with their icons.
#pragma once

#include <windows.h>

#include <string>

#include "support/ProgramRun.h"

namespace testing_support {

// The text of a window or control, also of another process (asked with WM_GETTEXT, as the system passes that on).
std::string WindowText(HWND window);

// A visible top-level window of that process and window class ("#32770" for a message box), or 0.
HWND FindProcessWindow(DWORD processId, const std::string& className);

// A message box as shown on the screen: caption, message text and which system icon it shows.
Box ReadBox(HWND box);

}  // namespace testing_support
