// The application object: title, help file, icon, the application window, minimize and restore, the message loop.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "toolkit/Component.h"
#include "toolkit/Graphics.h"
#include "toolkit/Types.h"

namespace toolkit {

// One per program, made by the program's entry before any window and kept until its end. It owns the
// application window: a top-level window of no size on screen that carries the program's taskbar entry and is
// none of the program's forms.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    const std::string& Title() const { return title_; }
    // Also the caption of the taskbar entry and of the error box.
    void SetTitle(const std::string& title);
    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(const std::string& helpFile);
    // The full path of the program file.
    std::string ExeName() const;
    // The program file's icon, or the system's application icon where it has none.
    TIcon& Icon() { return icon_; }
    const TIcon& Icon() const { return icon_; }

    // The application window.
    THandle Handle() const;

    // Minimizes the application, which hides its forms; OnMinimize follows, and only when it was not minimized
    // already.
    void Minimize();
    // Restores the application from the minimized state, which shows the forms that Minimize hid; OnRestore
    // follows, and only after such a change.
    void Restore();
    bool Minimized() const;

    // Handles every message already waiting in this thread's queue, then returns.
    void ProcessMessages();
    // Handles messages until Terminate.
    void Run();
    // Asks the message loop to end once the message in hand is finished.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The standard error box for an error that escaped an event handler: its text and a full stop, the title as
    // caption, the stop icon and an OK button. The program goes on afterwards.
    void HandleException(const std::exception_ptr& error) noexcept;

    // The minimize and restore hooks: one handler each, called with Sender = the application.
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;

private:
    class Window;
    // One message taken from the queue and handled; false when none was waiting.
    bool ProcessMessage();

    std::string title_;
    std::string helpFile_;
    TIcon icon_;
    bool terminated_ = false;
    std::unique_ptr<Window> window_;
};

// The program's one application object while it exists.
extern TApplication* Application;

}  // namespace toolkit
