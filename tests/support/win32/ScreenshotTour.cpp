// Takes the README's pictures of the running rotator: its signature viewer, its tray menu and its about window.
// Usage: ScreenshotTour <rotator.exe> <folder with Orvo.ini> <folder for the pictures>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/win32/ProgramDriver.h"
#include "support/win32/Screenshot.h"

namespace {

using testing_support::ProgramDriver;
using testing_support::ProgramPath;

// The menu's items by the presses of the down key that reach them.
constexpr int kAbout = 2;
constexpr int kExit = 3;
constexpr int kViewSigs = 4;

void Check(bool done, const std::string& step) {
    if (!done) {
        throw std::runtime_error(step);
    }
}

// The window as it is on the screen, once it has painted itself.
void Picture(HWND window, const std::string& path) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    RECT place;
    GetWindowRect(window, &place);
    Check(testing_support::SaveScreenArea(place, path), "cannot write " + path);
}

void Tour(const std::string& rotator, const std::string& folder, const std::string& pictures) {
    ProgramDriver program(rotator, folder);
    Check(program.WaitForIcon() != nullptr && program.WaitForInputIdle(), "the rotator did not start");
    // Automatic rotation writes both signature files about a second after the start.
    Check(testing_support::WaitUntil([&] {
              return std::filesystem::exists(ProgramPath(folder + "/sig.txt")) &&
                     std::filesystem::exists(ProgramPath(folder + "/sig2.txt"));
          }),
          "no signatures were written");

    // The viewer first: the about window stays on top of every other window while it is in view.
    program.RightPressIcon();
    Check(program.ChooseMenuItem(kViewSigs), "no menu for View Sigs");
    HWND viewer = program.WaitForWindow("TForm2");
    Check(viewer != nullptr, "no viewer");
    Picture(viewer, pictures + "/viewer.png");
    program.PressButton(viewer, "&OK!");
    Check(testing_support::WaitUntil([&] { return program.FindWindow("TForm2") == nullptr; }), "the viewer stays");

    program.RightPressIcon();
    HWND menu = program.WaitForMenu();
    Check(menu != nullptr, "no menu");
    Picture(menu, pictures + "/menu.png");
    Check(program.CloseMenu(), "the menu stays");

    program.RightPressIcon();
    Check(program.ChooseMenuItem(kAbout), "no menu for About");
    HWND about = program.FindWindow("TForm1");
    Check(
        about != nullptr && testing_support::WaitUntil([&] { return testing_support::StateOf(about).place.left >= 0; }),
        "no about window");
    Picture(about, pictures + "/about.png");
    program.PressButton(about, "Ok!");

    // The menu opens again once the application is minimized, which takes its window off the taskbar.
    Check(testing_support::WaitUntil([&] { return program.FindWindow("TApplication") == nullptr; }), "no Ok!");
    program.RightPressIcon();
    Check(program.ChooseMenuItem(kExit), "no Exit");
    Check(program.WaitForExit().has_value(), "the rotator did not end");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ScreenshotTour <rotator.exe> <folder with Orvo.ini> <folder for the pictures>\n");
        return 2;
    }
    try {
        Tour(argv[1], argv[2], ProgramPath(argv[3]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ScreenshotTour: %s\n", error.what());
        return 1;
    }
    return 0;
}
