// The help engine on Win32: WinHelpW, whose own messages cover a missing help file.
#include "toolkit/Help.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace toolkit {

void ShowHelpContents(THandle owner, const std::string& helpFile) {
    WinHelpW(reinterpret_cast<HWND>(owner), platform::Widen(helpFile).c_str(), HELP_CONTENTS, 0);
}

}  // namespace toolkit
