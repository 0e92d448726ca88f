// Whether a display answers, asked before the application is made: without one Qt aborts the program with a
// core dump and advice to reinstall it.
#pragma once

namespace qtrotator {

// True when the platform Qt is told to take (QT_QPA_PLATFORM), or else an X display (DISPLAY) or a Wayland
// compositor (WAYLAND_DISPLAY, in XDG_RUNTIME_DIR), can be reached; platforms without a display pass.
bool DisplayAnswers();

}  // namespace qtrotator
