// Hidden message windows for components, and the few calls on windows that components make.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/Types.h"

namespace toolkit {

// One window message as a handler sees it; the handler may set the result.
struct TMessage {
    std::uint32_t Msg = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

using TMessageHandler = std::function<void(TMessage& message)>;

// A top-level window that is never shown and whose every message, once it is created, goes to one handler;
// messages of its creation take the system's default handling. Top-level, unlike a message-only window, so that
// it hears what Windows says to all windows (the end of the session, a restarted taskbar). It belongs to the
// thread that creates it, and no message reaches the handler once destruction has begun.
class TMessageWindow {
public:
    explicit TMessageWindow(TMessageHandler handler);
    TMessageWindow(const TMessageWindow&) = delete;
    TMessageWindow& operator=(const TMessageWindow&) = delete;
    ~TMessageWindow();

    THandle Handle() const { return handle_; }
    // The system's default handling of message, for a handler that does not take it itself.
    void Default(TMessage& message) const;

private:
    friend struct WindowProcedures;
    std::intptr_t OnMessage(THandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    TMessageHandler handler_;
    THandle handle_ = 0;
    bool linked_ = false;
};

enum class TShowCommand { kHide, kRestore };

// Thin calls, one Windows call each (IsWindowVisible, SetForegroundWindow, ShowWindow, PostMessageA,
// RegisterWindowMessageA), so that its documentation applies.
bool IsWindowVisible(THandle window);
bool SetForegroundWindow(THandle window);
bool ShowWindow(THandle window, TShowCommand command);
bool PostToWindow(THandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// The number of a message that several programs know by its name.
std::uint32_t RegisteredMessage(const std::string& name);

}  // namespace toolkit
