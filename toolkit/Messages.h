// Every window message number, private message and fixed text of the window toolkit.
#pragma once

#include <cstdint>
#include <string_view>

namespace toolkit {

// Window messages by the numbers Windows gives them; the Win32 sources check each against the system headers, so
// that components can name them without including <windows.h>.
constexpr std::uint32_t kWmNull = 0x0000;
constexpr std::uint32_t kWmQueryEndSession = 0x0011;
constexpr std::uint32_t kWmEndSession = 0x0016;
constexpr std::uint32_t kWmMouseMove = 0x0200;
constexpr std::uint32_t kWmLButtonDown = 0x0201;
constexpr std::uint32_t kWmLButtonUp = 0x0202;
constexpr std::uint32_t kWmLButtonDblClk = 0x0203;
constexpr std::uint32_t kWmRButtonDown = 0x0204;
constexpr std::uint32_t kWmRButtonUp = 0x0205;
constexpr std::uint32_t kWmRButtonDblClk = 0x0206;
constexpr std::uint32_t kWmMButtonDown = 0x0207;
constexpr std::uint32_t kWmMButtonUp = 0x0208;
constexpr std::uint32_t kWmMButtonDblClk = 0x0209;
constexpr std::uint32_t kWmDpiChanged = 0x02E0;
constexpr std::uint32_t kWmUser = 0x0400;
constexpr std::uint32_t kWmApp = 0x8000;

// Posted by a thread to its own hand-over window when it hands a method to the user-interface thread.
constexpr std::uint32_t kHandOverMessage = kWmApp + 1;

// The last-resort report of an error that nothing caught: "Exception <kind> in module <file>.\r<message>."
constexpr std::string_view kLastResortCaption = "Application Error";
constexpr std::string_view kLastResortStart = "Exception ";
constexpr std::string_view kLastResortModule = " in module ";
constexpr std::string_view kUnknownErrorKind = "Exception";
constexpr std::string_view kUnknownErrorText = "An error of unknown kind occurred";

constexpr std::string_view kCannotCreateWindow = "Error creating window";
constexpr std::string_view kCannotCreateWindowClass = "Error creating window class";
constexpr std::string_view kCannotCreateThread = "Thread creation error";
constexpr std::string_view kCannotCreateEvent = "Error creating event";

// Forms and their controls.
constexpr std::uint32_t kReleaseMessage = kWmApp + 2;  // posted by a form to itself: destroy it now
constexpr std::string_view kCannotOpenFile = "Cannot open file ";
constexpr std::string_view kMemoTooLarge = "Text exceeds memo capacity";

}  // namespace toolkit
