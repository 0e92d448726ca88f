// The state of the keyboard and the mouse cursor, as the user-interface thread sees them.
#pragma once

#include <chrono>
#include <cstdint>

#include "toolkit/Types.h"

namespace toolkit {

// The keys whose state components ask for, by their Windows virtual-key codes.
enum class TVirtualKey : std::uint8_t { kShift = 0x10, kControl = 0x11, kMenu = 0x12 };

// GetKeyState: negative while the key is down, as of the message this thread is handling.
std::int16_t GetKeyState(TVirtualKey key);

// GetCursorPos: the cursor's position on the screen now; 0, 0 where it cannot be read.
TPoint GetCursorPos();

// GetDoubleClickTime: the longest time between two clicks that the user's settings count as a double click.
std::chrono::milliseconds GetDoubleClickTime();

}  // namespace toolkit
