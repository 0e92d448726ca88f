// Keyboard state and cursor position on Win32.
#include "toolkit/Input.h"

#include <windows.h>

namespace toolkit {

static_assert(static_cast<int>(TVirtualKey::kShift) == VK_SHIFT);
static_assert(static_cast<int>(TVirtualKey::kControl) == VK_CONTROL);
static_assert(static_cast<int>(TVirtualKey::kMenu) == VK_MENU);

std::int16_t GetKeyState(TVirtualKey key) { return ::GetKeyState(static_cast<int>(key)); }

TPoint GetCursorPos() {
    POINT position = {};
    if (!::GetCursorPos(&position)) {
        return {};
    }
    return {position.x, position.y};
}

std::chrono::milliseconds GetDoubleClickTime() { return std::chrono::milliseconds(::GetDoubleClickTime()); }

}  // namespace toolkit
