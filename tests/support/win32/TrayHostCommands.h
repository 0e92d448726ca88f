// The commands a tray test sends its host program, each a WM_COPYDATA with the command as dwData and
// "<tray name>\t<argument>" as its bytes.
#pragma once

#include <windows.h>

#include <cstdint>

namespace testing_support {

enum class TrayHostCommand : std::uintptr_t {
    kCreate = 1,  // a tray icon of that name, which logs its events
    kDestroy,     // destroys it
    kHint,        // writes its Hint
    kIcon,        // writes its Icon: "own" (its own icon object) or "other" (another icon)
    kPopup,       // "on" gives it the host's popup menu, "off" takes it away
    kKeys,        // the keys held down from now on, as bits: shift 1, alt 2, ctrl 4, left button 8
    kMinimize,    // minimizes the application
    kRestore,     // restores it
    kRecord,      // logs its record as hexadecimal bytes
    kEndMenu,     // closes an open popup menu
    kTitle,       // sets the application title
};

// What the shell sends a tray icon's window for mouse activity on the icon, as the rotator registers it.
constexpr UINT kTrayCallbackMessage = WM_USER + 1;

// Posted, not sent, to the host's command window: logs "Marker <wParam> menu=<1 while a popup menu is open>".
constexpr UINT kTrayHostMarkerMessage = WM_APP + 0x50;

}  // namespace testing_support
