// The rotator's windows at 96, 144 and 192 dpi: each laid out at the screen's dpi, every caption whole and every
// control inside its window, with a picture of each window in the test output.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "support/TempDir.h"
#include "support/win32/BoxReader.h"
#include "support/win32/ProgramDriver.h"
#include "support/win32/Screenshot.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildTexts;
using testing_support::ProgramDriver;
using testing_support::StateOf;
using testing_support::TempDir;
using testing_support::WaitUntil;

// The tray menu's items by the presses of the down key that reach them.
constexpr int kAbout = 2;
constexpr int kViewSigs = 4;

// For as long as it exists, programs that start take this as the screen's dpi (Wine reads it at a program's
// start); what was there before comes back afterwards.
class ScreenDpi {
public:
    explicit ScreenDpi(DWORD dpi) {
        RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &key_, nullptr);
        DWORD size = sizeof previous_;
        hadValue_ = RegQueryValueExA(key_, kValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&previous_), &size) ==
                    ERROR_SUCCESS;
        RegSetValueExA(key_, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    }
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;
    ~ScreenDpi() {
        if (hadValue_) {
            RegSetValueExA(key_, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous_), sizeof previous_);
        } else {
            RegDeleteValueA(key_, kValue);
        }
        RegCloseKey(key_);
    }

private:
    static constexpr const char* kValue = "LogPixels";
    HKEY key_ = nullptr;
    DWORD previous_ = 0;
    bool hadValue_ = false;
};

// The window's client area is its 96-dpi size scaled, every label shows its caption on one line, and every
// control lies inside the client area.
void ExpectLaidOutAt(HWND window, int dpi, SIZE at96, int labelPoints, bool bold) {
    const testing_support::WindowState state = StateOf(window);
    EXPECT_EQ(state.client.cx, MulDiv(at96.cx, dpi, 96));
    EXPECT_EQ(state.client.cy, MulDiv(at96.cy, dpi, 96));
    RECT client;
    GetClientRect(window, &client);
    for (const char* kind : {"Static", "Button", "Edit"}) {
        for (HWND control : testing_support::Controls(window, kind)) {
            RECT place;
            GetWindowRect(control, &place);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
            EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= client.right &&
                        place.bottom <= client.bottom)
                << kind << " " << testing_support::WindowText(control) << " lies outside its window";
        }
    }
    for (HWND label : testing_support::Controls(window, "Static")) {
        const std::string caption = testing_support::WindowText(label);
        EXPECT_GE(StateOf(label).client.cx, testing_support::CaptionWidth(caption, labelPoints, bold, dpi)) << caption;
    }
}

void SavePicture(HWND window, const std::string& name) {
    std::filesystem::create_directories(ORVO_TEST_OUTPUT);
    RECT place;
    GetWindowRect(window, &place);
    EXPECT_TRUE(testing_support::SaveScreenArea(place, std::string(ORVO_TEST_OUTPUT) + "/" + name));
}

class WindowsAtDpi : public testing::TestWithParam<int> {};

TEST_P(WindowsAtDpi, AreLaidOutAtTheScreensDpi) {
    const int dpi = GetParam();
    const ScreenDpi screenDpi(static_cast<DWORD>(dpi));
    TempDir dir;
    dir.Write("Orvo.ini", "[Files]\r\nSigFile=sig.txt\r\nSig2File=sig2.txt\r\nAuto=0\r\n");
    dir.Write("sig.txt", "-- \r\nAnn Example\r\nTalk is cheap. Show me the code.\r\n");
    dir.Write("sig2.txt", "-- \r\nAnn Example\r\nMake it work, make it right, make it fast.\r\n");
    ProgramDriver rotator(ORVO_ROTATOR, dir.Path());
    ASSERT_NE(rotator.WaitForIcon(), nullptr);
    ASSERT_TRUE(rotator.WaitForInputIdle());
    // Until its start-up has minimized it, the main window is in view (outside the screen) and the icon opens no
    // menu.
    HWND about = rotator.FindWindow("TForm1", false);
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(about); }));

    rotator.RightPressIcon();
    ASSERT_TRUE(rotator.ChooseMenuItem(kAbout));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(about) != FALSE; }));
    ExpectLaidOutAt(about, dpi, {275, 207}, 10, true);
    SavePicture(about, "about-" + std::to_string(dpi) + "dpi.png");
    rotator.PressButton(about, "Ok!");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(about); }, 5s));

    rotator.RightPressIcon();
    ASSERT_TRUE(rotator.ChooseMenuItem(kViewSigs));
    HWND viewer = rotator.WaitForWindow("TForm2");
    ASSERT_NE(viewer, nullptr);
    WaitUntil([&] { return ChildTexts(viewer, "Edit").size() == 2 && !ChildTexts(viewer, "Edit")[1].empty(); });
    ExpectLaidOutAt(viewer, dpi, {505, 259}, 8, false);
    SavePicture(viewer, "viewer-" + std::to_string(dpi) + "dpi.png");
    rotator.PressButton(viewer, "&OK!");
    EXPECT_TRUE(rotator.Running());
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowsAtDpi, testing::Values(96, 144, 192),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Dpi"; });

}  // namespace
