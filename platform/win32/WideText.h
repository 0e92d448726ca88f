// Text between the programs, which keep it in UTF-8, and Windows' wide (UTF-16) API: every file name, folder and
// command line that the programs hand to Windows or take from it passes through here.
#pragma once

#include <string>

namespace platform {

// text as UTF-16. Text that is not UTF-8 is taken in the ANSI code page, so that an 8-bit name still names the
// file the ANSI API would have opened.
std::wstring Widen(const std::string& text);

// UTF-16 text as UTF-8.
std::string Narrow(const std::wstring& text);

}  // namespace platform
