// A test host for errors that nothing catches: one thrown by the tick handler of a threaded timer, or by the
// program's entry itself. ORVO_TIMER_HOST_MODE says which: "tick-throws" (each tick noted in the file that
// ORVO_TIMER_HOST_LOG names) or "main-throws".
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "rotator/ThdTim.h"
#include "support/win32/OwnBoxes.h"
#include "toolkit/Application.h"
#include "toolkit/Errors.h"

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

}  // namespace

int main() {
    const std::string mode = Environment("ORVO_TIMER_HOST_MODE");
    const std::string logPath = Environment("ORVO_TIMER_HOST_LOG");
    // The last-resort box of the entry comes up after the body has been left.
    testing_support::BoxPlacer entryBoxes(testing_support::ScreenCorner::kBottomLeft);
    return toolkit::GuardedMain([&] {
        toolkit::TApplication application;
        application.SetTitle("Timer Host");
        if (mode == "main-throws") {
            throw toolkit::EOutOfResources("Nothing left");
        }
        rotator::TThreadedTimer timer(nullptr);
        testing_support::BoxPlacer workerBoxes(testing_support::ScreenCorner::kBottomRight, timer.Worker().ThreadId());
        timer.SetInterval(100);
        timer.SetOnTimer(toolkit::TNotifyEvent(&timer, [&](toolkit::TComponent*) {
            std::ofstream(logPath, std::ios::app | std::ios::binary) << "tick\n";
            throw std::runtime_error("Tick handler failed");
        }));
        application.Run();
    });
}
