// The tray program's entry: the application object, the main window out of the taskbar, the message loop.
#include "rotator/RotatorTexts.h"
#include "rotator/Unit1.h"
#include "toolkit/Application.h"
#include "toolkit/Errors.h"

namespace {

void RunRotator() {
    toolkit::TApplication application;
    application.SetTitle(std::string(rotator::kApplicationTitle));
    application.SetHelpFile(std::string(rotator::kHelpFile));
    // The first form made is the main window; the application owns it.
    new rotator::TForm1(&application);
    application.Minimize();
    application.Run();
    // The application destroys its forms: the tray icon leaves the notification area, the timer stops.
}

}  // namespace

int main() { return toolkit::GuardedMain(&RunRotator); }
