// Whether a display answers, asked before the application is made: without one Qt aborts the program with a
// core dump and advice to reinstall it.
#pragma once

#include "platform/posix/Descriptor.h"

namespace qtrotator {

// The connection that found the display answering, held until the application has its own: an X server whose
// last client goes away starts afresh, and refuses the connections of that moment (the application's among them).
struct DisplayProbe {
    bool answers = false;
    platform::Descriptor connection;
};

// Answers when the platform Qt is told to take (QT_QPA_PLATFORM), or else an X display (DISPLAY) or a Wayland
// compositor (WAYLAND_DISPLAY, in XDG_RUNTIME_DIR), can be reached; platforms without a display pass.
DisplayProbe DisplayAnswers();

}  // namespace qtrotator
