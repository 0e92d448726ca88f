// The window classes, message numbers and commands shared by the rotator's idle and memory measurements.
#pragma once

#include <string_view>

namespace idle_bench {

// The class of the toolkit's hidden windows; the tray icon's window is one of them.
constexpr std::string_view kMessageWindowClass = "TToolkitMessageWindow";
// WM_USER + 1: what the shell sends the tray icon's window for mouse activity on the icon.
constexpr unsigned kTrayCallbackMessage = 0x0401;
constexpr std::string_view kRotatorProgram = "rotator.exe";
constexpr char kBaselineClass[] = "OrvoIdleBaseline";

// A rotation that takes longer than this means the rotator hangs, or waits in a warning box.
constexpr unsigned kRotationTimeoutMilliseconds = 10000;

constexpr std::string_view kFindCommand = "window";
constexpr std::string_view kClickCommand = "click";

}  // namespace idle_bench
