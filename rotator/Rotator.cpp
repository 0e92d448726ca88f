// The tray program's entry: the application object, the main window out of the taskbar, the message loop.
#include "engine/model/Settings.h"
#include "rotator/RotatorTexts.h"
#include "rotator/Unit1.h"
#include "toolkit/Application.h"
#include "toolkit/Errors.h"
#include "toolkit/SingleInstance.h"

namespace {

void RunRotator() {
    // One rotator for each settings folder: a second start there would add a second icon and write the same
    // signature files at the same times, so it ends at once and quietly, leaving the first in charge.
    const toolkit::TSingleInstance instance(engine::TakeStartDirectory(), std::string(rotator::kFolderSignClass));
    if (!instance.First()) {
        return;
    }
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
