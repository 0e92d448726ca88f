// The notification-area icon on Win32: the component's record of the shell's first version, handed to the wide
// Shell_NotifyIconW in the wide record of that version, its tip widened from UTF-8.
#include "toolkit/Shell.h"

#include <windows.h>
// After windows.h, on which it builds.
#include <shellapi.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>

#include "platform/win32/WideText.h"

namespace toolkit {

// Our record has the layout of the shell's narrow one; the wide one differs only in its tip.
static_assert(NOTIFYICONDATAA_V1_SIZE == kNotifyIconDataSize);
static_assert(sizeof(TNotifyIconData) == NOTIFYICONDATAA_V1_SIZE);
static_assert(offsetof(NOTIFYICONDATAA, cbSize) == offsetof(TNotifyIconData, cbSize));
static_assert(offsetof(NOTIFYICONDATAA, hWnd) == offsetof(TNotifyIconData, hWnd));
static_assert(offsetof(NOTIFYICONDATAA, uID) == offsetof(TNotifyIconData, uID));
static_assert(offsetof(NOTIFYICONDATAA, uFlags) == offsetof(TNotifyIconData, uFlags));
static_assert(offsetof(NOTIFYICONDATAA, uCallbackMessage) == offsetof(TNotifyIconData, uCallbackMessage));
static_assert(offsetof(NOTIFYICONDATAA, hIcon) == offsetof(TNotifyIconData, hIcon));
static_assert(offsetof(NOTIFYICONDATAA, szTip) == offsetof(TNotifyIconData, szTip));
static_assert(kNifMessage == NIF_MESSAGE && kNifIcon == NIF_ICON && kNifTip == NIF_TIP);

bool ShellNotifyIcon(TNotifyIconMessage message, const TNotifyIconData& data) {
    NOTIFYICONDATAW record = {};
    record.cbSize = NOTIFYICONDATAW_V1_SIZE;
    record.hWnd = reinterpret_cast<HWND>(data.hWnd);
    record.uID = data.uID;
    record.uFlags = data.uFlags;
    record.uCallbackMessage = data.uCallbackMessage;
    record.hIcon = reinterpret_cast<HICON>(data.hIcon);
    const std::wstring tip = platform::Widen(std::string(data.szTip, strnlen(data.szTip, sizeof data.szTip)));
    // The wide tip holds as many characters as the narrow one's bytes, its last for the closing zero.
    std::wcsncpy(record.szTip, tip.c_str(), std::size(data.szTip) - 1);
    DWORD command = message == TNotifyIconMessage::kAdd      ? NIM_ADD
                    : message == TNotifyIconMessage::kModify ? NIM_MODIFY
                                                             : NIM_DELETE;
    return Shell_NotifyIconW(command, &record) != FALSE;
}

}  // namespace toolkit
