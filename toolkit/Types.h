// Plain values the toolkit's interfaces speak in, so that components never see a Windows type.
#pragma once

#include <cstdint>

namespace toolkit {

// A window, icon or menu of the operating system, carried as a number; zero is none.
using THandle = std::uintptr_t;

// A point on the screen in pixels.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

}  // namespace toolkit
