// The help engine on Win32: WinHelpA, whose own messages cover a missing help file.
#include "toolkit/Help.h"

#include <windows.h>

namespace toolkit {

void ShowHelpContents(THandle owner, const std::string& helpFile) {
    WinHelpA(reinterpret_cast<HWND>(owner), helpFile.c_str(), HELP_CONTENTS, 0);
}

}  // namespace toolkit
