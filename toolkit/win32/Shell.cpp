// The notification-area icon on Win32: the record goes to Shell_NotifyIconA as the shell's own structure.
#include "toolkit/Shell.h"

#include <windows.h>
// After windows.h, on which it builds.
#include <shellapi.h>

#include <cstring>

namespace toolkit {

// Our record is byte for byte the shell's.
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
    NOTIFYICONDATAA record = {};
    std::memcpy(&record, &data, sizeof data);
    DWORD command = message == TNotifyIconMessage::kAdd      ? NIM_ADD
                    : message == TNotifyIconMessage::kModify ? NIM_MODIFY
                                                             : NIM_DELETE;
    return Shell_NotifyIconA(command, &record) != FALSE;
}

}  // namespace toolkit
